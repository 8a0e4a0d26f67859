/*
 * Wraps OpenSSL calls so that their failures come out as CryptoError and their results as
 * containers of exact length. Where the length is not known ahead, the buffer starts large enough
 * for the call and is then cut to what it reports. Encryption and decryption share one routine
 * steered by a flag, and Base64 text is checked before the library decodes it.
 */
#include "platform/services/crypto.h"

#include <openssl/evp.h>

#include <climits>
#include <memory>

namespace gloam::crypto {
namespace {

constexpr std::size_t AES_KEY_BYTES = 32;
constexpr std::size_t AES_BLOCK_BYTES = 16;

// OpenSSL takes these lengths as int; a larger size would not survive the cast, so it is refused.
int toInt(std::size_t size)
{
    if (size > static_cast<std::size_t>(INT_MAX))
        throw CryptoError("input too large");
    return static_cast<int>(size);
}

struct CipherCtxFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree>;

Bytes aes256Cbc(ByteView input, ByteView key, ByteView iv, bool encrypt)
{
    if (key.size() != AES_KEY_BYTES || iv.size() != AES_BLOCK_BYTES)
        throw CryptoError("AES-256-CBC needs a 32-byte key and a 16-byte iv");
    // Padding adds 1 to 16 bytes, so even empty plain text encrypts to one block and valid cipher
    // text is never empty.
    if (!encrypt && (input.empty() || input.size() % AES_BLOCK_BYTES != 0))
        throw CryptoError("cipher text is not whole AES blocks");

    CipherCtx ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1)
        throw CryptoError("cannot set up AES-256-CBC");

    // Room for one extra block: 16 bytes of plain text become 32.
    Bytes out(input.size() + AES_BLOCK_BYTES);
    int written = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &written, input.data(), toInt(input.size())) != 1)
        throw CryptoError("AES-256-CBC failed");
    int last = 0;
    // When encrypting, this writes the padded last block. When decrypting, the update holds the
    // last block back until here, where its padding is checked and removed, so the true length is
    // known only after both calls.
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &last) != 1)
        throw CryptoError(encrypt ? "AES-256-CBC failed" : "bad padding");
    out.resize(static_cast<std::size_t>(written + last));
    return out;
}

bool isBase64Char(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// Number of '=' at the end, after checking that everything before them is in the alphabet.
std::size_t checkBase64(std::string_view text)
{
    if (text.size() % 4 != 0)
        throw CryptoError("Base64 text length is not a multiple of 4");
    std::size_t padding = 0;
    // At most two are counted: in "A===" the first '=' is left over and fails the alphabet check.
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=')
        ++padding;
    for (std::size_t i = 0; i < text.size() - padding; ++i)
        if (!isBase64Char(text[i]))
            throw CryptoError("not Base64");
    return padding;
}

} // namespace

Bytes sha256(ByteView data)
{
    // Large enough for any digest of the library; SHA-256 reports 32 bytes and the rest is cut.
    Bytes digest(EVP_MAX_MD_SIZE);
    unsigned int size = 0;
    if (EVP_Digest(data.data(), data.size(), digest.data(), &size, EVP_sha256(), nullptr) != 1)
        throw CryptoError("SHA-256 failed");
    digest.resize(size);
    return digest;
}

Bytes pbkdf2HmacSha1(ByteView password, ByteView salt, int iterations, std::size_t length)
{
    Bytes out(length);
    const auto* pass = reinterpret_cast<const char*>(password.data());
    if (PKCS5_PBKDF2_HMAC(pass, toInt(password.size()), salt.data(), toInt(salt.size()), iterations, EVP_sha1(),
            toInt(length), out.data())
        != 1)
        throw CryptoError("PBKDF2 failed");
    return out;
}

Bytes aes256CbcEncrypt(ByteView plain, ByteView key, ByteView iv) { return aes256Cbc(plain, key, iv, true); }

Bytes aes256CbcDecrypt(ByteView cipher, ByteView key, ByteView iv) { return aes256Cbc(cipher, key, iv, false); }

std::string base64Encode(ByteView data)
{
    // Four characters for every 3 bytes begun, plus the zero that EVP_EncodeBlock appends: 4 bytes
    // need 8 + 1, and the resize drops the zero.
    std::string text(4 * ((data.size() + 2) / 3) + 1, '\0');
    const int size = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), data.data(), toInt(data.size()));
    text.resize(static_cast<std::size_t>(size));
    return text;
}

Bytes base64Decode(std::string_view text)
{
    // Checked first because EVP_DecodeBlock tolerates white space at the ends. "TQ==" then decodes
    // to 3 bytes, less 2 for the padding, leaving 1.
    const std::size_t padding = checkBase64(text);
    Bytes out(text.size() / 4 * 3);
    // EVP_DecodeBlock counts the bytes that the padding stands for, so they come off afterwards.
    const int size = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()), toInt(text.size()));
    if (size < 0)
        throw CryptoError("not Base64");
    out.resize(static_cast<std::size_t>(size) - padding);
    return out;
}

} // namespace gloam::crypto
