#include "scenes/parts/AudioElement.hpp"

#include "host/Element.hpp"
#include "host/Host.hpp"

// First outline: the players and their clips come with the sound components.
host::Element& AudioElement::Build(host::Host& host) { return host.createElement("Audio"); }
