#pragma once
// Thin wrappers over libcrypto for the save store: digest, key derivation, AES-256-CBC and
// Base64. The game reaches OpenSSL only through these.
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace gloam {

/// Any failure of the functions below: bad input (wrong key length, cipher text that is not
/// whole blocks, bad padding, text that is not Base64) or trouble inside the library.
class CryptoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace crypto {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

inline ByteView bytesOf(std::string_view text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

Bytes sha256(ByteView data);

/// PBKDF2 (RFC 2898) with HMAC-SHA1; `length` bytes of the derived stream.
Bytes pbkdf2HmacSha1(ByteView password, ByteView salt, int iterations, std::size_t length);

/// AES-256 in CBC mode with PKCS#7 padding; key is 32 bytes, iv 16.
Bytes aes256CbcEncrypt(ByteView plain, ByteView key, ByteView iv);
Bytes aes256CbcDecrypt(ByteView cipher, ByteView key, ByteView iv);

/// Standard alphabet, with padding, no line breaks.
std::string base64Encode(ByteView data);
/// Strict: refuses white space, characters outside the alphabet, a length that is not a multiple
/// of four and padding anywhere but at the end.
Bytes base64Decode(std::string_view text);

} // namespace crypto
} // namespace gloam
