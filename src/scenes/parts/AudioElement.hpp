#pragma once
// The surviving audio element: the effects player and the music player with their clips. The
// intro scene builds it once; it lives for the whole run.

namespace host {
class Element;
class Host;
}  // namespace host

class AudioElement {
public:
    static host::Element& Build(host::Host& host);
};
