// The game scene's timed sequences as frame tables read by one stepper: the door fade, the light
// switch blink, the lamp, the television, the cat's paw, the swinging frame and the ending.
// Game layer (sequences/).
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/reflect.h"
#include "state/facts.h"

namespace game {

class MoveManager;

// One frame of a sequence: what its step sets, then which step follows and how much later. A
// starter (a control's handler) and the steps after it are rows of the same kind.
struct Frame {
    static constexpr int kKeep = -1;  // a picture, light or flag the frame leaves as it is
    using Action = void (*)(MoveManager&);

    std::string_view name;
    std::optional<FieldIs> when = {};                  // a starter that acts only while this holds
    engine::Object* MoveManager::*image = nullptr;     // the picture the frame sets ...
    engine::PictureList MoveManager::*pictures = nullptr;  // ... from this list
    int picture = kKeep;
    int lightOn = kKeep, lightOff = kKeep;             // entries of LIGHT_Go shown / hidden
    engine::Object* MoveManager::*reveal = nullptr;    // an object the frame shows
    int noBack = kKeep, noBack2 = kKeep;               // the cover flags NoBack_In / NoBack2_In
    int arrows = kKeep;                                // the paw's arrows shown (1) or hidden (0)
    engine::Sound MoveManager::*sound = nullptr;
    const engine::StepName* next = nullptr;            // the step that follows, or none
    double delay = 0;
    Action then = nullptr;                             // runs last, after the next step is scheduled
};

// Every frame of every sequence, starters first: the rows whose handlers controls call.
const std::vector<Frame>& starterFrames();
const std::vector<Frame>& stepFrames();

// The stepper: every row's handler or step runs this.
void runFrame(MoveManager& m, const Frame& frame);

// The paw's code after a move: the next value of Make_In, and whether the move opens the cat's
// lock (an up move while the code is complete).
struct HandCode {
    int next;
    bool opensLock;
};
HandCode afterHandMove(int makeIn, bool up);
// The arrows' handlers that move the paw up and down.
inline constexpr std::string_view kPawUp = "AAMake_Hand_Ue";
inline constexpr std::string_view kPawDown = "AAMake_Hand_Sita";

// The page the book turns to from page `page` (0..9), forward or back.
int bookPageAfter(int page, bool forward);

// MoveManager's sequence starters and steps, the exit doors, the book and the end panel's buttons.
void describeSequences(engine::Describe<MoveManager>& d);

}  // namespace game
