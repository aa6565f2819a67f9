// OSSIA: the female skeleton. Window sizes in twips, width x height, by slot.
#include "model/character.h"

namespace model {

namespace {
constexpr CharacterData kCharacter = {
    "OSSIA",
    {{
        {315, 360},  // slot 0
        {315, 360},  // slot 1
        {690, 720},  // slot 2
        {690, 555},  // slot 3
        {240, 1725},  // slot 4
        {690, 720},  // slot 5
        {690, 165},  // slot 6
        {330, 495},  // slot 7
        {210, 600},  // slot 8
        {210, 705},  // slot 9
        {330, 495},  // slot 10
        {210, 600},  // slot 11
        {210, 705},  // slot 12
        {375, 1155},  // slot 13
        {270, 555},  // slot 14
        {255, 1005},  // slot 15
        {375, 1155},  // slot 16
        {270, 555},  // slot 17
        {255, 1005},  // slot 18
        {480, 645},  // slot 19
    }},
};
}  // namespace

const CharacterData& Character() { return kCharacter; }

}  // namespace model
