#pragma once

#include <openssl/evp.h>

// The libcrypto functions the digests use, handed out by the crypto module (CryptoModule.cpp,
// libtarnix_crypto.so), which links libcrypto: the program opens it on the first digest, so the
// library (one of the largest it uses) is neither loaded nor relocated at every start, and the
// loader binds each function by its version as for any linked library.
#define TARNIX_CRYPTO_CALLS(CALL)                                                                  \
    CALL(EVP_DigestFinal_ex)                                                                       \
    CALL(EVP_DigestInit_ex)                                                                        \
    CALL(EVP_DigestUpdate)                                                                         \
    CALL(EVP_MD_CTX_free)                                                                          \
    CALL(EVP_MD_CTX_new)                                                                           \
    CALL(EVP_md5)                                                                                  \
    CALL(EVP_sha1)                                                                                 \
    CALL(EVP_sha224)                                                                               \
    CALL(EVP_sha256)                                                                               \
    CALL(EVP_sha384)                                                                               \
    CALL(EVP_sha512)

struct CryptoCalls {
#define TARNIX_CRYPTO_MEMBER(name) decltype(&::name) name = nullptr;
    TARNIX_CRYPTO_CALLS(TARNIX_CRYPTO_MEMBER)
#undef TARNIX_CRYPTO_MEMBER

    // The module's one function, `const CryptoCalls* tarnix_crypto_calls()`.
    static constexpr char moduleEntry[] = "tarnix_crypto_calls";
};
