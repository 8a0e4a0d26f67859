/*
 * Pins down the encryption that save records go through: text is encrypted with AES under a hashed
 * password and a shared salt, then written as Base64. The tests check the round trip, the layers
 * one by one, the dependence on password and salt, and the refusal of foreign text.
 */
#include "game/helpers.h"

#include "game/progress/store_settings.h"
#include "platform/services/crypto.h"

#include <gtest/gtest.h>

namespace gloam {
namespace {

class EtcCrypto : public ::testing::Test {
protected:
    test::StoreSettings settings;
};

TEST_F(EtcCrypto, TextRoundTripsIncludingNonAscii)
{
    // The last text fills a 16-byte block exactly, so its padding takes up a whole further block.
    for (std::string_view text : {std::string_view(""), std::string_view("x"), std::string_view("{\"playerID\":\"Ünïcødé ✓\"}"),
             std::string_view("sixteen bytes!!!")}) {
        const std::string cipher = Etc::EncryptText(text, test::TEST_PASSWORD);
        EXPECT_EQ(Etc::DecryptText(cipher, test::TEST_PASSWORD), text);
    }
}

TEST_F(EtcCrypto, TextLayerIsBase64OfAesUnderTheHashedPassword)
{
    const std::string text = "the same bytes either way";
    const crypto::Bytes hashed = crypto::sha256(crypto::bytesOf(test::TEST_PASSWORD));
    const Etc::Bytes cipher = Etc::AES_Encrypt(Etc::Bytes(text.begin(), text.end()), hashed);
    EXPECT_EQ(Etc::EncryptText(text, test::TEST_PASSWORD), crypto::base64Encode(cipher));
    const Etc::Bytes plain = Etc::AES_Decrypt(cipher, hashed);
    EXPECT_EQ(std::string(plain.begin(), plain.end()), text);
}

TEST_F(EtcCrypto, KeyDependsOnPasswordAndSalt)
{
    const std::string text = "a save record";
    const std::string cipher = Etc::EncryptText(text, test::TEST_PASSWORD);
    EXPECT_EQ(Etc::EncryptText(text, test::TEST_PASSWORD), cipher);
    EXPECT_NE(Etc::EncryptText(text, "abcdefghij01234568"), cipher);
    // One flipped bit in the static salt must be enough to change the cipher.
    Etc::saltBytes[7] ^= 1;
    EXPECT_NE(Etc::EncryptText(text, test::TEST_PASSWORD), cipher);
}

TEST_F(EtcCrypto, DecryptRefusesTextThatIsNotOurs)
{
    EXPECT_THROW(Etc::DecryptText("not base64!", test::TEST_PASSWORD), CryptoError);
    EXPECT_THROW(Etc::DecryptText("", test::TEST_PASSWORD), CryptoError);
    // Valid Base64, but it decodes to three bytes, less than one AES block.
    EXPECT_THROW(Etc::DecryptText("AAAA", test::TEST_PASSWORD), CryptoError);
}

} // namespace
} // namespace gloam
