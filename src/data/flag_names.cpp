// The keyword tables of the data files.
#include "data/flag_names.h"

#include <cstring>

// Turns keyword text from the data files into numbers. The flag table is generated by expanding
// the shared row list, while the activation, blow method and blow effect lists are written by hand
// and searched by find_name_position, which returns the index to be stored. The order of those
// three lists is therefore part of the data format: a name inserted in the middle renumbers the
// names after it.
const flag_name_row flag_name_table[FLAG_NAME_ROW_COUNT] = {
#define FLAG_ROW(word, name, bits) {#name, (word), (bits)},
#define DUP_ROW(word, name, bits) {#name, (word), (bits)},
#include "data/flag_list.h"
#undef FLAG_ROW
#undef DUP_ROW
};

// Counts the rows of the list so that a missing or extra row fails the build.
namespace {
// Each row expands to "+1", so the initialiser reads 0 +1 +1 and so on, up to the semicolon after
// the include. DUP_ROW rows count too, because they also fill a table slot.
constexpr int counted_rows = 0
#define FLAG_ROW(word, name, bits) +1
#define DUP_ROW(word, name, bits) +1
#include "data/flag_list.h"
#undef FLAG_ROW
#undef DUP_ROW
    ;
// Needed for a short list: the sized array would compile and leave its last rows with null names.
static_assert(counted_rows == FLAG_NAME_ROW_COUNT, "the flag-name table has 369 rows");
} // namespace

const char *const activation_names[ACTIVATION_NAME_COUNT] = {
    "ILLUMINATION", "MAGIC_MAP", "CLAIRVOYANCE", "PROT_EVIL", "DISP_EVIL", "HEAL1", "HEAL2",
    "CURE_WOUNDS", "HASTE1", "HASTE2", "FIRE1", "FIRE2", "FIRE3", "FROST1", "FROST2", "FROST3",
    "FROST4", "FROST5", "ACID1", "RECHARGE1", "SLEEP", "LIGHTNING_BOLT", "ELEC2", "BANISHMENT",
    "MASS_BANISHMENT", "IDENTIFY_FULLY", "DRAIN_LIFE1", "DRAIN_LIFE2", "BIZZARE", "STAR_BALL",
    "RAGE_BLESS_RESIST", "PHASE", "TRAP_DOOR_DEST", "DETECT", "RESIST", "TELEPORT",
    "RESTORE_LIFE", "MISSILE", "ARROW", "REM_FEAR_POIS", "STINKING_CLOUD", "STONE_TO_MUD",
    "TELE_AWAY", "WOR", "CONFUSE", "PROBE", "FIREBRAND", "STARLIGHT", "MANA_BOLT", "BERSERKER",
    "RES_ACID", "RES_ELEC", "RES_FIRE", "RES_COLD", "RES_POIS", "TELE_LVL",
};

const char *const blow_method_names[BLOW_METHOD_NAME_COUNT] = {
    "", "HIT", "TOUCH", "PUNCH", "KICK", "CLAW", "BITE", "STING", "PECK", "XXX1", "BUTT", "CRUSH",
    "ENGULF", "CRAWL", "DROOL", "SPIT", "SLIME", "GAZE", "WAIL", "SPORE", "XXX4", "BEG", "INSULT",
    "XXX5", "XXX6",
};

// The null keeps place 30 occupied, so LOSE_ALL stays 31 and EXP_80 stays 35.
const char *const blow_effect_names[BLOW_EFFECT_NAME_COUNT] = {
    "", "HURT", "WOUND", "BATTER", "SHATTER", "UN_BONUS", "UN_POWER", "LOSE_MANA", "EAT_GOLD",
    "EAT_ITEM", "EAT_FOOD", "EAT_LITE", "HUNGER", "POISON", "ACID", "ELEC", "FIRE", "COLD",
    "BLIND", "CONFUSE", "TERRIFY", "PARALYZE", "HALLU", "DISEASE", "LOSE_STR", "LOSE_INT",
    "LOSE_WIS", "LOSE_DEX", "LOSE_CON", "LOSE_CHR", nullptr, "LOSE_ALL", "EXP_10", "EXP_20",
    "EXP_40", "EXP_80",
};

int find_name_position(const char *const *names, int count, const char *name) {
    // Null entries are skipped before strcmp, which must not get one; name itself must not be
    // null. The comparison is case-sensitive and the first match wins.
    for (int i = 0; i < count; i++)
        if (names[i] && std::strcmp(names[i], name) == 0) return i;
    return -1;
}
