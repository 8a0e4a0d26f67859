/*
 * Pins the digest, key derivation, cipher and base64 functions to published vectors, so that a
 * change in their output fails here. Binary values are written as hex text: unhex turns it into
 * bytes for the inputs, and hex turns results back into text, which keeps a failed comparison
 * readable. The cipher tests share one key, IV and plain block from their fixture. Input of the
 * wrong length or form must end in a CryptoError.
 */
#include "platform/services/crypto.h"

#include <gtest/gtest.h>

namespace gloam {
namespace {

// The high four bits come first: 0xe3 gives digits[14] and then digits[3], so "e3".
std::string hex(const crypto::Bytes& bytes)
{
    static const char* digits = "0123456789abcdef";
    std::string text;
    for (std::uint8_t b : bytes) {
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

crypto::Bytes unhex(std::string_view text)
{
    crypto::Bytes bytes;
    // A last digit without a partner is dropped: "abc" gives the single byte 0xab. std::stoi
    // throws on a pair that does not start with a number.
    for (std::size_t i = 0; i + 1 < text.size(); i += 2)
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(std::string(text.substr(i, 2)), nullptr, 16)));
    return bytes;
}

TEST(Crypto, Sha256MatchesKnownDigests)
{
    EXPECT_EQ(hex(crypto::sha256(crypto::bytesOf(""))),
        "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(hex(crypto::sha256(crypto::bytesOf("abc"))),
        "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

struct Pbkdf2Case {
    std::string password;
    std::string salt;
    int iterations;
    // Its length also sets how many bytes are asked for: 40 digits ask for 20. The last case has
    // 50 digits, so 25 bytes, more than one SHA-1 output holds, and needs a second block.
    std::string derived;
};

class Pbkdf2 : public ::testing::TestWithParam<Pbkdf2Case> { };

TEST_P(Pbkdf2, MatchesPublishedVectors)
{
    const Pbkdf2Case& c = GetParam();
    const crypto::Bytes derived = crypto::pbkdf2HmacSha1(
        crypto::bytesOf(c.password), crypto::bytesOf(c.salt), c.iterations, c.derived.size() / 2);
    EXPECT_EQ(hex(derived), c.derived);
}

INSTANTIATE_TEST_SUITE_P(Rfc6070, Pbkdf2,
    ::testing::Values(Pbkdf2Case {"password", "salt", 1, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
        Pbkdf2Case {"password", "salt", 2, "ea600e44311f192490414fa62d3027f05da0c066"},
        Pbkdf2Case {"password", "salt", 4096, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
        Pbkdf2Case {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096,
            "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"}));

class Aes256Cbc : public ::testing::Test {
protected:
    // The AES-256 CBC example of NIST SP 800-38A, F.2.5.
    const crypto::Bytes key = unhex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
    const crypto::Bytes iv = unhex("000102030405060708090a0b0c0d0e0f");
    const crypto::Bytes plain = unhex("6bc1bee22e409f96e93d7e117393172a");
};

TEST_F(Aes256Cbc, EncryptsKnownBlockAndPadsAWholeBlock)
{
    const crypto::Bytes cipher = crypto::aes256CbcEncrypt(plain, key, iv);
    // PKCS#7 always adds padding, so a full block of 16 bytes gains another 16 that hold nothing
    // else.
    ASSERT_EQ(cipher.size(), 32u);
    EXPECT_EQ(hex(cipher), "f58c4c04d6e5f1ba779eabfb5f7bfbd6485a5c81519cf378fa36d42b8547edc0");
    EXPECT_EQ(crypto::aes256CbcDecrypt(cipher, key, iv), plain);
}

TEST_F(Aes256Cbc, RoundTripsEveryLengthAroundABlock)
{
    for (std::size_t size = 0; size <= 33; ++size) {
        // The fill equals the size, so some data looks like padding itself: at 16 it is sixteen
        // bytes of 0x10. Decryption must take off only the pad that was added.
        const crypto::Bytes data(size, static_cast<std::uint8_t>(size));
        const crypto::Bytes cipher = crypto::aes256CbcEncrypt(data, key, iv);
        EXPECT_EQ(cipher.size(), (size / 16 + 1) * 16);
        EXPECT_EQ(crypto::aes256CbcDecrypt(cipher, key, iv), data) << size;
    }
}

TEST_F(Aes256Cbc, RefusesBadInput)
{
    crypto::Bytes cipher = crypto::aes256CbcEncrypt(plain, key, iv);
    // In CBC a changed bit in one cipher block flips the same bit of the next plain block. Byte 15
    // therefore reaches the end of the second block, which is all padding of 0x10.
    crypto::Bytes badPadding = cipher;
    // Sets the last plain byte to 0, which is never a valid PKCS#7 pad.
    badPadding[15] ^= 0x10;
    const crypto::Bytes truncated(cipher.begin(), cipher.end() - 1);
    EXPECT_THROW(crypto::aes256CbcDecrypt(badPadding, key, iv), CryptoError);
    EXPECT_THROW(crypto::aes256CbcDecrypt(truncated, key, iv), CryptoError);
    // Even empty data encrypts to one whole block, so an empty cipher text cannot be genuine.
    EXPECT_THROW(crypto::aes256CbcDecrypt({}, key, iv), CryptoError);
    EXPECT_THROW(crypto::aes256CbcEncrypt(plain, crypto::Bytes(16), iv), CryptoError);
    EXPECT_THROW(crypto::aes256CbcDecrypt(cipher, key, crypto::Bytes(8)), CryptoError);
}

TEST(Base64, MatchesRfc4648Vectors)
{
    const std::pair<std::string, std::string> vectors[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(crypto::base64Encode(crypto::bytesOf(plain)), encoded);
        const crypto::Bytes decoded = crypto::base64Decode(encoded);
        EXPECT_EQ(std::string(decoded.begin(), decoded.end()), plain);
    }
}

TEST(Base64, EncodesLongInputOnOneLine)
{
    const std::string text = crypto::base64Encode(crypto::Bytes(300, 0xff));
    // 300 bytes are 100 groups of three, each giving four characters, with no '=' at the end.
    EXPECT_EQ(text.size(), 400u);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(text.substr(0, 4), "////");
}

TEST(Base64, RefusesTextOutsideTheStrictForm)
{
    // Several of these have a length divisible by four, such as "Zm 9" and "Zg==Zg==", so checking
    // the length alone would let them through.
    for (const char* bad : {"Zg=", "Z===", "====", "Zm9v\n", "Zm9v ", " Zm9v", "Zm 9", "=Zm9", "Zg==Zg==", "Zm9!",
             "Zm9v-_==", "Zm9vYg=\n"})
        EXPECT_THROW(crypto::base64Decode(bad), CryptoError) << '"' << bad << '"';
}

} // namespace
} // namespace gloam
