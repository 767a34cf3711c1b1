#pragma once
// A downloaded picture as a RawImage shows it. The bytes are the encoded file (PNG, JPEG...);
// the backend decodes them, so width and height stay 0 until someone has.

#include <vector>

namespace host {

struct Picture {
    std::vector<unsigned char> bytes;
    int width = 0, height = 0;
};

}  // namespace host
