/*
 * Makes an EC key and an X.509 certificate signed with that same key, then writes both as PEM
 * files. The certificate is filled in step by step and signed last, since the signature covers
 * everything set before it. Each OpenSSL result goes through check, which turns a failure into an
 * exception, and nothing is written until the signature has succeeded.
 */
#include "service/DevCertificate.hpp"

#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace service {

namespace {

constexpr long kValidSeconds = 365L * 24 * 60 * 60;

// A deleter with the OpenSSL free function as a template argument, so the owning pointers carry no
// function pointer of their own.
template <class T, void (*Free)(T*)>
struct Freed {
    void operator()(T* p) const { Free(p); }
};
using Key = std::unique_ptr<EVP_PKEY, Freed<EVP_PKEY, EVP_PKEY_free>>;
using Certificate = std::unique_ptr<X509, Freed<X509, X509_free>>;
using Extension = std::unique_ptr<X509_EXTENSION, Freed<X509_EXTENSION, X509_EXTENSION_free>>;

void check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("cannot make the development certificate: ") + what);
}

// Takes the value in OpenSSL's configuration syntax, where a leading "critical," marks the
// extension as critical. The value also serves as the error text.
void addExtension(X509* certificate, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // Issuer and subject are the same certificate here, as it signs itself; "hash" for the key
    // identifier is worked out from this subject.
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    const Extension extension(X509V3_EXT_conf_nid(nullptr, &context, nid, value));
    // X509_add_ext stores a copy, at the end for -1, so the extension made here is still freed by
    // its owner.
    check(extension && X509_add_ext(certificate, extension.get(), -1) == 1, value);
}

void writePem(const std::filesystem::path& file, mode_t mode, const std::function<int(FILE*)>& write) {
    const std::string name = file.string();
    std::FILE* out = std::fopen(name.c_str(), "wb");
    check(out != nullptr, "a file cannot be written");
    ::chmod(name.c_str(), mode);  // before a byte of the key is in it
    const bool written = write(out) == 1;
    // Closed even when the write failed, and its result counts: buffered bytes may reach the disk
    // only now, so a full disk can show up here first.
    const bool closed = std::fclose(out) == 0;
    check(written && closed, "a file cannot be written");
}

}  // namespace

void DevCertificate::make(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    const Key key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
    check(key != nullptr, "no key");

    const Certificate certificate(X509_new());
    check(certificate != nullptr, "no certificate");
    X509* cert = certificate.get();
    // The field counts from zero, so 2 means X.509 version 3, the one that allows extensions.
    check(X509_set_version(cert, 2) == 1, "version");
    unsigned char serial[16];
    check(RAND_bytes(serial, sizeof serial) == 1, "serial");
    // Clears the top bit of the first byte, so 0xFF becomes 0x7F.
    serial[0] &= 0x7F;  // a positive number
    BIGNUM* number = BN_bin2bn(serial, sizeof serial, nullptr);
    check(number && BN_to_ASN1_INTEGER(number, X509_get_serialNumber(cert)), "serial");
    BN_free(number);
    check(X509_gmtime_adj(X509_getm_notBefore(cert), 0) && X509_gmtime_adj(X509_getm_notAfter(cert), kValidSeconds),
          "validity");
    X509_NAME* name = X509_get_subject_name(cert);
    check(X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                     reinterpret_cast<const unsigned char*>("Fraction Shake local service"), -1, -1,
                                     0) == 1,
          "name");
    // The subject's name is reused as issuer, which makes it self-signed in form. The public key
    // must be in place before the subject key identifier below, which is a hash of it.
    check(X509_set_issuer_name(cert, name) == 1 && X509_set_pubkey(cert, key.get()) == 1, "issuer");
    // Its own authority, so that a client given this file as its CA file trusts it.
    addExtension(cert, NID_basic_constraints, "critical,CA:TRUE,pathlen:0");
    addExtension(cert, NID_key_usage, "critical,digitalSignature,keyCertSign");
    addExtension(cert, NID_ext_key_usage, "serverAuth");
    addExtension(cert, NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1,IP:::1");
    addExtension(cert, NID_subject_key_identifier, "hash");
    // X509_sign returns the signature's size, hence the test for more than zero instead of for 1.
    check(X509_sign(cert, key.get(), EVP_sha256()) > 0, "signature");

    writePem(folder / kKeyFile, 0600,
             [&](FILE* out) { return PEM_write_PrivateKey(out, key.get(), nullptr, nullptr, 0, nullptr, nullptr); });
    writePem(folder / kCertificateFile, 0644, [&](FILE* out) { return PEM_write_X509(out, cert); });
}

}  // namespace service
