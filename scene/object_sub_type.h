// The numeric subtype codes of scene objects (PlayObj::subtype). The class is also an empty
// component so that scene files may name it. TYPE_REWARD and TYPE_NOTE share 50; 60 is unused.
#pragma once

#include "engine/core/component.h"

namespace Vellum {

// The constants are plain ints because PlayObj::subtype is an int that goes through the field
// table. Scene data therefore holds the bare number, and renumbering a constant would change what
// existing scenes mean. An object's code lives in that field, not in this component, which has no
// fields of its own.
class ObjectSubType : public kiln::Component {
  KILN_COMPONENT(ObjectSubType, kiln::Component)

 public:
  // Zero is also the default of PlayObj::subtype, so an object whose scene data gives no subtype
  // reads as this type.
  static constexpr int TYPE_IMAGE = 0;
  static constexpr int TYPE_BACKGROUND = 1;
  static constexpr int TYPE_GAME_OBJECT = 2;
  static constexpr int TYPE_CORRECT_OBJECT = 3;
  static constexpr int TYPE_WRONG_OBJECT = 4;
  static constexpr int TYPE_SOUNDTRACK = 5;
  static constexpr int TYPE_SOUND = 6;
  static constexpr int TYPE_LAYER = 7;
  static constexpr int TYPE_TOOL = 8;
  static constexpr int TYPE_PLAYER = 9;
  static constexpr int TYPE_LIVE = 10;
  static constexpr int TYPE_BULLET = 11;
  static constexpr int TYPE_LINK_BUTTON = 12;
  static constexpr int TYPE_GROUND = 13;
  static constexpr int TYPE_SHEEP_GROUND = 14;
  static constexpr int TYPE_SHEEP_WALL = 15;
  static constexpr int TYPE_SHEEP_GOAL = 16;
  static constexpr int TYPE_CATEGORY = 17;
  static constexpr int TYPE_ITEM = 18;
  static constexpr int TYPE_CARD_COVER = 19;
  static constexpr int TYPE_STICKER = 20;
  static constexpr int TYPE_WHEEL = 21;
  static constexpr int TYPE_CARD_FRONT = 22;
  static constexpr int TYPE_FOREGROUND = 23;
  static constexpr int TYPE_PALETTE = 24;
  static constexpr int TYPE_TARGET = 25;
  static constexpr int TYPE_BONUS_CARD = 26;
  static constexpr int TYPE_BUTTON = 27;
  static constexpr int TYPE_TOOL_PART = 28;
  static constexpr int TYPE_SMART_OBJECT = 29;
  static constexpr int TYPE_MOVING_IMAGE = 30;
  static constexpr int TYPE_CUP = 31;
  static constexpr int TYPE_TRASH_BIN = 32;
  static constexpr int TYPE_TOP_FOOD_STUFF = 33;
  static constexpr int TYPE_MID_FOOD_STUFF = 34;
  static constexpr int TYPE_BOT_FOOD_STUFF = 35;
  static constexpr int TYPE_ORDER_CARD = 36;
  static constexpr int TYPE_WASTED_FOOD = 37;
  static constexpr int TYPE_CLIENT = 38;
  static constexpr int TYPE_MONEY = 39;
  static constexpr int TYPE_PHOTO_FRAME = 40;
  static constexpr int TYPE_PROGRESS_BAR = 41;
  static constexpr int TYPE_HAIR_PART = 42;
  static constexpr int TYPE_COMB = 43;
  static constexpr int TYPE_SCISSORS = 44;
  static constexpr int TYPE_RAZOR = 45;
  static constexpr int TYPE_SMART_OBJ_WITHOUT_RES = 46;
  static constexpr int TYPE_PREVIEW_OBJECT = 47;
  static constexpr int TYPE_INDICATOR = 48;
  static constexpr int TYPE_GIFT = 49;
  // Code that compares a subtype with this constant also matches TYPE_NOTE, so the number alone
  // can't tell the two apart. A switch can't list both either, since duplicate case values don't
  // compile.
  static constexpr int TYPE_REWARD = 50;
  static constexpr int TYPE_NOTE = 50;
  static constexpr int TYPE_MUSIC_BUTTON = 51;
  static constexpr int TYPE_HAIRDRYER = 52;
  static constexpr int TYPE_HAIR_SHAPER = 53;
  static constexpr int TYPE_HAIR_RESET_TOOL = 54;
  static constexpr int TYPE_STATUS_BAR = 55;
  static constexpr int TYPE_STATUS_INDICATOR = 56;
  static constexpr int TYPE_STATUS_ICON = 57;
  static constexpr int TYPE_STATUS_BACKGROUND = 58;
  static constexpr int TYPE_PLAYER_OBJ = 59;
  // The numbering jumps here from 59 to 61, so a code must be taken from its constant and not from
  // its position in the list.
  static constexpr int TYPE_MAIN_PLAYER = 61;
  static constexpr int TYPE_TIMER = 62;
  static constexpr int TYPE_FAKE_COINS_BAR = 63;
  static constexpr int TYPE_FAKE_EXP_BAR = 64;
  // This is the highest code. A new type can continue from 66; giving it a number already in use
  // would make it match the older type wherever subtypes are compared.
  static constexpr int TYPE_RANDOM_OBJECT = 65;
};

}  // namespace Vellum
