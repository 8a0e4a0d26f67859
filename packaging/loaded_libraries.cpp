// Links the libraries the game loads only when it first needs them (SDL_mixer when the sound
// device opens, SDL_image for the first screenshot), so that the package's dependencies can be
// read off this program as they are off the game. Built by the packaged build; never installed.
#include <SDL_image.h>
#include <SDL_mixer.h>

int main() { return Mix_Linked_Version() && IMG_Linked_Version() ? 0 : 1; }
