/*
 * Builds a self-signed P-256 certificate in memory and saves a copy as a temporary PEM file. A
 * server can take the certificate and key as pointers while a client is pointed at the file. The
 * constructor fills in every field before signing, and the destructor removes the file and frees
 * both objects, so the pointers handed out are valid only during the object's lifetime.
 */
#include "test_certificate.h"

#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace mirevo::testing {
namespace {

void add_extension(X509* certificate, int nid, const char* value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  // Issuer and subject are the same certificate because it signs itself.
  X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
  if (extension == nullptr) throw std::runtime_error("bad certificate extension");
  // X509_add_ext stores a copy, so the extension made here must still be freed. The position -1
  // appends it.
  X509_add_ext(certificate, extension, -1);
  X509_EXTENSION_free(extension);
}

}  // namespace

TestCertificate::TestCertificate() : key_(EVP_EC_gen("P-256")), certificate_(X509_new()) {
  if (key_ == nullptr || certificate_ == nullptr) throw std::runtime_error("cannot make a test certificate");
  // The field counts from zero: 2 means version 3, the version that allows extensions.
  X509_set_version(certificate_, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(certificate_), 1);
  // Starting an hour in the past leaves room for clocks that differ slightly. The end is a day
  // ahead.
  X509_gmtime_adj(X509_getm_notBefore(certificate_), -3600);
  X509_gmtime_adj(X509_getm_notAfter(certificate_), 24 * 3600);
  X509_set_pubkey(certificate_, key_);
  X509_NAME* name = X509_get_subject_name(certificate_);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("Mirevo test server"), -1, -1, 0);
  X509_set_issuer_name(certificate_, name);
  add_extension(certificate_, NID_basic_constraints, "critical,CA:TRUE");
  add_extension(certificate_, NID_key_usage, "critical,digitalSignature,keyCertSign");
  // Clients match the host they asked for against these names, so a new test host needs an entry
  // here.
  add_extension(certificate_, NID_subject_alt_name,
                "DNS:localhost,DNS:secure.mirevo.localhost,DNS:www.mirevo.localhost,IP:127.0.0.1");
  // The signature covers all the fields above, so nothing may be changed after it.
  if (X509_sign(certificate_, key_, EVP_sha256()) == 0)
    throw std::runtime_error("cannot sign the test certificate");

  std::string path = (std::filesystem::temp_directory_path() / "mirevo-test-ca-XXXXXX").string();
  // mkstemp replaces the X characters in place and creates the file, so path holds the real name
  // from here on.
  const int descriptor = mkstemp(path.data());
  if (descriptor < 0) throw std::runtime_error("cannot write the test certificate");
  close(descriptor);
  pem_path_ = path;
  FILE* file = std::fopen(path.c_str(), "w");
  PEM_write_X509(file, certificate_);
  std::fclose(file);
}

TestCertificate::~TestCertificate() {
  std::remove(pem_path_.c_str());
  X509_free(certificate_);
  EVP_PKEY_free(key_);
}

}  // namespace mirevo::testing
