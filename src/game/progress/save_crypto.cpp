// The save store's cryptography of Etc: the key and the iv come from the hashed password and the
// salt alone, so the same record always encrypts to the same text.
#include "game/helpers.h"

#include "platform/services/crypto.h"

#include <optional>

namespace gloam {
namespace {

constexpr int KEY_DERIVATION_ITERATIONS = 1000;
constexpr std::size_t AES_KEY_BYTES = 256 / 8;
constexpr std::size_t AES_BLOCK_BYTES = 128 / 8;

struct KeyAndIv {
    Etc::Bytes key;
    Etc::Bytes iv;
};

// One derived stream: the key is its first 32 bytes, the iv the next 16.
KeyAndIv deriveKeyAndIv(const Etc::Bytes& passwordBytes)
{
    Etc::Bytes stream = crypto::pbkdf2HmacSha1(
        passwordBytes, Etc::saltBytes, KEY_DERIVATION_ITERATIONS, AES_KEY_BYTES + AES_BLOCK_BYTES);
    const auto keyEnd = stream.begin() + static_cast<std::ptrdiff_t>(AES_KEY_BYTES);
    return {Etc::Bytes(stream.begin(), keyEnd), Etc::Bytes(keyEnd, stream.end())};
}

// The derivation is slow on purpose and its inputs change only with the settings, so the last
// result is kept (the game has one thread).
const KeyAndIv& keyAndIvFor(const Etc::Bytes& passwordBytes)
{
    static Etc::Bytes lastPassword;
    static std::array<std::uint8_t, 8> lastSalt{};
    static std::optional<KeyAndIv> last;
    if (!last || lastPassword != passwordBytes || lastSalt != Etc::saltBytes) {
        last = deriveKeyAndIv(passwordBytes);
        lastPassword = passwordBytes;
        lastSalt = Etc::saltBytes;
    }
    return *last;
}

Etc::Bytes hashedPassword(std::string_view password) { return crypto::sha256(crypto::bytesOf(password)); }

} // namespace

std::array<std::uint8_t, 8> Etc::saltBytes{};

Etc::Bytes Etc::AES_Encrypt(const Bytes& bytesToBeEncrypted, const Bytes& passwordBytes)
{
    const KeyAndIv& derived = keyAndIvFor(passwordBytes);
    return crypto::aes256CbcEncrypt(bytesToBeEncrypted, derived.key, derived.iv);
}

Etc::Bytes Etc::AES_Decrypt(const Bytes& bytesToBeDecrypted, const Bytes& passwordBytes)
{
    const KeyAndIv& derived = keyAndIvFor(passwordBytes);
    return crypto::aes256CbcDecrypt(bytesToBeDecrypted, derived.key, derived.iv);
}

std::string Etc::EncryptText(std::string_view input, std::string_view password)
{
    const crypto::ByteView plain = crypto::bytesOf(input);
    return crypto::base64Encode(AES_Encrypt(Bytes(plain.begin(), plain.end()), hashedPassword(password)));
}

// The bytes come back as they were encrypted; whether they are valid UTF-8 is for the reader of
// the text to judge (the save record's JSON reader refuses them otherwise).
std::string Etc::DecryptText(std::string_view input, std::string_view password)
{
    const Bytes plain = AES_Decrypt(crypto::base64Decode(input), hashedPassword(password));
    return std::string(plain.begin(), plain.end());
}

} // namespace gloam
