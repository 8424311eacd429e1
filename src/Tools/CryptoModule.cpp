// Built as a module of its own (libtarnix_crypto.so), the only code that links libcrypto.
// VKLFileDigestEngine opens it on the first digest.

#include "Tools/CryptoCalls.h"

extern "C" __attribute__((visibility("default"))) const CryptoCalls* tarnix_crypto_calls()
{
    static const CryptoCalls calls{
#define TARNIX_CRYPTO_ADDRESS(name) &::name,
        TARNIX_CRYPTO_CALLS(TARNIX_CRYPTO_ADDRESS)
#undef TARNIX_CRYPTO_ADDRESS
    };
    return &calls;
}
