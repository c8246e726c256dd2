#pragma once
// What OpenSSL says, as text: a certificate's common name and the reason of its last error.
// Shared by the signing and the verification, so both name a signer and a failure alike.

#include <QString>

#include <openssl/x509.h>

namespace evidence {

// The subject's common name (CN); empty when it has none.
QString commonName(X509 *cert);

// The reason OpenSSL gives for its last error, without anything of the caller's; clears the
// error queue.
QString openSslReason();

} // namespace evidence
