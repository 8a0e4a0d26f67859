// The move on after a cleared stage.
#include "game/stage/cgame.h"

namespace gloam {

void CGame::requestNextStage()
{
    // Recording the clear, saving and loading the next scene come with the progression step,
    // which needs the progress keeper. Until then a cleared stage stays under its cover.
}

} // namespace gloam
