#pragma once
// Small shared helpers of the game: the descendant search, the screen size in UI units and the
// save store's cryptography. Each group is implemented beside the subsystem that owns it:
// child_search.cpp here, view/screen_size.cpp and progress/save_crypto.cpp.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gloam {

class GameObject;
class Camera;

struct Etc {
    // Searches the object itself and all its descendants, inactive ones included, depth first in
    // hierarchy order; the first whose name equals withName, or nullptr.
    static GameObject* getChildGameObject(GameObject* fromGameObject, std::string_view withName);

    // Screen size in UI units; 0 until CalculateSize has run once in the process.
    static float fScreenWidth;
    static float fScreenHeight;
    // The safe area's bands along each edge in UI units (a notch, rounded corners), computed with
    // the sizes: widgets at an edge stand inside them. 0 on a desktop.
    static float fSafeLeft;
    static float fSafeTop;
    static float fSafeRight;
    static float fSafeBottom;
    static void CalculateSize();
    // A desktop window can be resized, and a phone's page can turn or move its notch: the runner
    // calls ScreenResized, which computes the sizes and bands again and, when they changed, raises
    // iScreenSizeVersion so that layout code places its widgets again.
    static int iScreenSizeVersion;
    static void ScreenResized();
    static float setCameraSize(Camera& c, float magnification);

    // The save store's key-derivation salt; filled from the settings at start-up.
    static std::array<std::uint8_t, 8> saltBytes;

    using Bytes = std::vector<std::uint8_t>;
    // passwordBytes is the 32-byte SHA-256 of the password. Both throw CryptoError on failure.
    static Bytes AES_Encrypt(const Bytes& bytesToBeEncrypted, const Bytes& passwordBytes);
    static Bytes AES_Decrypt(const Bytes& bytesToBeDecrypted, const Bytes& passwordBytes);
    // Text wrappers: UTF-8, SHA-256 of the password, AES, Base64.
    static std::string EncryptText(std::string_view input, std::string_view password);
    static std::string DecryptText(std::string_view input, std::string_view password);
};

} // namespace gloam
