// OSSIO: the male skeleton. Window sizes in twips, width x height, by slot.
#include "model/character.h"

namespace model {

namespace {
constexpr CharacterData kCharacter = {
    "OSSIO",
    {{
        {375, 390},  // slot 0
        {375, 390},  // slot 1
        {765, 885},  // slot 2
        {690, 570},  // slot 3
        {300, 1815},  // slot 4
        {750, 795},  // slot 5
        {870, 240},  // slot 6
        {315, 480},  // slot 7
        {210, 645},  // slot 8
        {255, 780},  // slot 9
        {315, 480},  // slot 10
        {210, 645},  // slot 11
        {255, 780},  // slot 12
        {330, 1185},  // slot 13
        {225, 600},  // slot 14
        {255, 975},  // slot 15
        {330, 1185},  // slot 16
        {225, 600},  // slot 17
        {255, 975},  // slot 18
        {480, 660},  // slot 19
    }},
};
}  // namespace

const CharacterData& Character() { return kCharacter; }

}  // namespace model
