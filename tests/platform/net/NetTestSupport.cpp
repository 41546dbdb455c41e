/*
 * Builds a small certificate chain in memory with OpenSSL and writes it out as PEM files for the
 * TLS tests. make() generates two P-256 keys, self-signs a CA certificate with the first, then
 * signs a server certificate for the second with the CA's key. The CA has to come first, because
 * the server certificate takes its issuer name and authority key identifier from it. The CA's
 * private key stays in memory, so no further certificate can be signed once make() returns.
 */
#include "NetTestSupport.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>

namespace nettest {

namespace {

using KeyPtr = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using CertPtr = std::unique_ptr<X509, decltype(&X509_free)>;

bool addExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // "hash" is computed from the public key of cert, and "keyid:always" copies the subject key
    // identifier of issuer, so both certificates must already carry those when this runs.
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext) return false;
    // X509_add_ext stores a copy, so ext is freed below whether or not adding worked.
    bool ok = X509_add_ext(cert, ext, -1) == 1;
    X509_EXTENSION_free(ext);
    return ok;
}

// A certificate for key, signed by signer (itself when issuer is null); a CA when no names are given.
CertPtr makeCertificate(EVP_PKEY* key, const char* commonName, long serial, X509* issuer, EVP_PKEY* signer,
                        const char* subjectAltName) {
    bool isCa = !subjectAltName;
    CertPtr cert(X509_new(), &X509_free);
    X509* c = cert.get();
    // Versions count from zero: 2 means X.509 v3, the version that allows extensions.
    X509_set_version(c, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(c), serial);
    X509_gmtime_adj(X509_getm_notBefore(c), -3600);
    X509_gmtime_adj(X509_getm_notAfter(c), 24 * 3600);
    X509_set_pubkey(c, key);
    X509_NAME* name = X509_get_subject_name(c);
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Vantoria tests"), -1,
                               -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    X509* issuerCert = issuer ? issuer : c;
    X509_set_issuer_name(c, X509_get_subject_name(issuerCert));
    // The subject key identifier goes in first. For the self-signed CA, issuerCert is the
    // certificate being built, and the authority identifier is read back from it.
    bool ok = addExtension(c, issuerCert, NID_subject_key_identifier, "hash") &&
              addExtension(c, issuerCert, NID_authority_key_identifier, "keyid:always");
    if (isCa) {
        ok = ok && addExtension(c, issuerCert, NID_basic_constraints, "critical,CA:TRUE") &&
             addExtension(c, issuerCert, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        ok = ok && addExtension(c, issuerCert, NID_basic_constraints, "critical,CA:FALSE") &&
             addExtension(c, issuerCert, NID_key_usage, "critical,digitalSignature,keyEncipherment") &&
             addExtension(c, issuerCert, NID_ext_key_usage, "serverAuth") &&
             addExtension(c, issuerCert, NID_subject_alt_name, subjectAltName);
    }
    // Signing comes last because the signature covers every field set above.
    if (!ok || X509_sign(c, signer, EVP_sha256()) <= 0) cert.reset();
    return cert;
}

bool writePem(const std::filesystem::path& path, X509* cert, EVP_PKEY* key) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    // A non-null cert wins and key is then ignored. The private key is written unencrypted, since
    // no cipher is passed.
    bool ok =
        cert ? PEM_write_X509(f, cert) == 1 : PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    // fclose stands first so that the file is closed even after a failed write, and a failed flush
    // also counts as failure.
    return std::fclose(f) == 0 && ok;
}

}  // namespace

bool TestCertificates::make(const std::filesystem::path& folder) {
    KeyPtr caKey(EVP_EC_gen("P-256"), &EVP_PKEY_free);
    KeyPtr serverKey(EVP_EC_gen("P-256"), &EVP_PKEY_free);
    if (!caKey || !serverKey) return false;
    CertPtr ca = makeCertificate(caKey.get(), "Vantoria throwaway CA", 1, nullptr, caKey.get(), nullptr);
    if (!ca) return false;
    CertPtr server = makeCertificate(serverKey.get(), "localhost", 2, ca.get(), caKey.get(), subjectAltName.c_str());
    if (!server) return false;
    caFile = folder / "ca.pem";
    serverCertFile = folder / "server.pem";
    serverKeyFile = folder / "server-key.pem";
    return writePem(caFile, ca.get(), nullptr) && writePem(serverCertFile, server.get(), nullptr) &&
           writePem(serverKeyFile, nullptr, serverKey.get());
}

}  // namespace nettest
