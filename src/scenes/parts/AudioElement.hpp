#pragma once
// The surviving audio element: the effects player and the music player with their clips. The
// intro scene builds it once; one built while the first still lives removes itself, music player
// included, so the first plays on.

namespace host {
class Element;
class Host;
}  // namespace host

class AudioElement {
public:
    static constexpr const char* kName = "Audio";

    static host::Element& Build(host::Host& host);
};
