#pragma once
// A self-signed certificate and its key for running the service on one's own machine: for
// 127.0.0.1, ::1 and localhost, valid for a year. The client trusts it through its CA-file
// setting; nothing else should.

#include <filesystem>

namespace service {

class DevCertificate {
public:
    static constexpr const char* kCertificateFile = "cert.pem";
    static constexpr const char* kKeyFile = "key.pem";

    // Writes FOLDER/cert.pem and FOLDER/key.pem (the key readable by its owner only), making the
    // folder when needed. Throws std::runtime_error.
    static void make(const std::filesystem::path& folder);
};

}  // namespace service
