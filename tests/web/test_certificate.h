#pragma once
// A self-signed certificate made at test time for localhost, a few
// *.mirevo.localhost names and 127.0.0.1, also written out as a PEM file that
// the client can be told to trust.
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <string>

namespace mirevo::testing {

class TestCertificate {
 public:
  TestCertificate();
  ~TestCertificate();
  TestCertificate(const TestCertificate&) = delete;
  TestCertificate& operator=(const TestCertificate&) = delete;

  X509* certificate() const { return certificate_; }
  EVP_PKEY* key() const { return key_; }
  const std::string& pem_path() const { return pem_path_; }

 private:
  EVP_PKEY* key_ = nullptr;
  X509* certificate_ = nullptr;
  std::string pem_path_;
};

}  // namespace mirevo::testing
