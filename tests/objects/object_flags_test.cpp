// Gathering the flag words of objects over the shipped kinds, ego items and artifacts: in full
// and as far as the player knows them, with the rolled extra powers of ego items.
#include <cstdint>

#include "data/flag_names.h"
#include "object_name_data.h"
#include "objects/object_flags.h"

namespace {

// Compares the flag words an object really has with those the player is shown. Each test builds a
// record from a shipped kind, sets its ego item or artifact and its rolled power fields by hand,
// and reads it through both gatherers while the state goes from unknown over OBJECT_STATE_KNOWN to
// OBJECT_STATE_FULLY_KNOWN. The words are indexed from 0, so w[0] holds TR1 flags, w[1] TR2 flags
// and w[2] TR3 flags.
class ObjectFlags : public ShippedObjects {
 protected:
  // A plain array cannot be returned by value, so the three words travel in a struct.
  struct words {
    uint32_t w[3];
  };
  static words all(const object_record &o) {
    words out{};
    // The words are zeroed first, so a bit found set afterwards can only come from the gatherer.
    gather_all_object_flags(&o, out.w);
    return out;
  }
  static words known(const object_record &o) {
    words out{};
    gather_known_object_flags(&o, out.w);
    return out;
  }
  // A piece of soft armor of the Wayfarer (STEALTH, the base resistances) that rolled
  // resistance to poison among its hidden powers.
  static object_record wayfarer_armor() {
    object_record o = make(shipped_object_data::kind_of(TVAL_SOFT_ARMOR, 2));
    o.ego = static_cast<uint8_t>(shipped_object_data::ego_named("of the Wayfarer"));
    // extra_type picks a power list and extra_powers is a bit mask into that list: bit 0 of list 2
    // is RES_POIS, bit 11 is RES_DISEN.
    o.extra_type = 2;
    o.extra_powers = 0x1;  // RES_POIS
    return o;
  }
};

TEST_F(ObjectFlags, AHiddenPowerShowsOnlyOnceTheObjectIsFullyKnown) {
  object_record armor = wayfarer_armor();
  EXPECT_TRUE(all(armor).w[1] & TR2_RES_POIS);
  EXPECT_TRUE(all(armor).w[2] & TR3_IGNORE_ACID) << "a base resistance gives its ignore flag";

  const words unknown = known(armor);
  // Joining the words with | checks all 96 bits at once.
  EXPECT_EQ(unknown.w[0] | unknown.w[1] | unknown.w[2], 0u) << "nothing is known of an unknown object";
  EXPECT_TRUE(object_has_hidden_powers(&armor));

  armor.state |= OBJECT_STATE_KNOWN;
  const words identified = known(armor);
  EXPECT_TRUE(identified.w[0] & TR1_STEALTH);
  EXPECT_TRUE(identified.w[1] & TR2_RES_ACID);
  EXPECT_FALSE(identified.w[1] & TR2_RES_POIS) << "the hidden power stays hidden";

  // The state bits add up: OBJECT_STATE_KNOWN stays set from the step before.
  armor.state |= OBJECT_STATE_FULLY_KNOWN;
  EXPECT_TRUE(known(armor).w[1] & TR2_RES_POIS);
  EXPECT_FALSE(object_has_hidden_powers(&armor));
}

TEST_F(ObjectFlags, EachExtraPowerTypeGivesItsListByBit) {
  // One row per power type: the bit to set, the word index and flag it must give, and a second
  // flag for powers that give two. A second_word of -1 means that there is none. Type 5 with bit
  // 0, for instance, must give STR in word 0 and SUST_STR in word 1.
  const struct {
    int type, bit, word;
    uint32_t flag;
    int second_word;
    uint32_t second_flag;
  } rows[] = {
      {1, 3, 1, TR2_SUST_DEX, -1, 0},       {2, 11, 1, TR2_RES_DISEN, -1, 0},
      {3, 4, 2, TR3_TELEPATHY, -1, 0},      {4, 2, 1, TR2_IM_FIRE, -1, 0},
      {5, 0, 0, TR1_STR, 1, TR2_SUST_STR},  {6, 7, 0, TR1_SLAY_DRAGON, -1, 0},
      {7, 2, 0, TR1_KILL_UNDEAD, -1, 0},    {8, 4, 0, TR1_BRAND_POIS, 1, TR2_RES_POIS},
      {9, 1, 1, TR2_RES_ELEC, -1, 0},
  };
  for (const auto &r : rows) {
    // Fresh words for each row, so a flag left by the previous type cannot satisfy this one.
    uint32_t flags[3] = {0, 0, 0};
    add_extra_power_flags(r.type, 1u << r.bit, flags);
    EXPECT_TRUE(flags[r.word] & r.flag) << "type " << r.type;
    if (r.second_word >= 0) {
      EXPECT_TRUE(flags[r.second_word] & r.second_flag) << "type " << r.type;
    }
  }
  // A bit past the type's list gives nothing.
  uint32_t flags[3] = {0, 0, 0};
  // Bit 2 of type 7 is still in the list (KILL_UNDEAD above), bit 3 no longer is.
  add_extra_power_flags(7, 1u << 3, flags);
  EXPECT_EQ(flags[0] | flags[1] | flags[2], 0u);
}

TEST_F(ObjectFlags, ARolledResistanceAlsoGivesTheIgnoreFlag) {
  object_record ring = make(shipped_object_data::kind_of(TVAL_RING, 24));
  ring.ego = static_cast<uint8_t>(shipped_object_data::ego_named("of the Wayfarer"));
  ring.extra_type = 9;
  // Mask 0x4 is bit 2, the place after RES_ELEC (bit 1) in list 9.
  ring.extra_powers = 0x4;  // RES_FIRE
  ring.state |= OBJECT_STATE_KNOWN;
  const words w = known(ring);
  EXPECT_TRUE(w.w[1] & TR2_RES_FIRE);
  EXPECT_TRUE(w.w[2] & TR3_IGNORE_FIRE);
}

TEST_F(ObjectFlags, AnArtifactShowsItsPvalAndIgnoreFlagsUntilFullyKnown) {
  const int index = shipped_object_data::artifact_named("'Tunnelfang'");
  const artifact_record &artifact = artifact_array[index];
  object_record o = make(shipped_object_data::kind_of(artifact.tval, artifact.sval));
  o.artifact = static_cast<uint8_t>(index);
  o.extra_type = 3;  // made on level 3: no power list
  o.extra_powers = 0x1;

  const words full = all(o);
  // Equality, not a mask test: neither the kind nor the stray extra_powers bit may add anything to
  // word 0.
  EXPECT_EQ(full.w[0], artifact.flags[0]);
  EXPECT_FALSE(object_has_hidden_powers(&o)) << "an artifact's level is no hidden power type";

  o.state |= OBJECT_STATE_KNOWN;
  const words partial = known(o);
  // Only the low 16 bits of the first word show at this stage. TUNNEL lies among them, the slays
  // above them.
  EXPECT_EQ(partial.w[0], artifact.flags[0] & 0xFFFF);
  EXPECT_TRUE(partial.w[0] & TR1_TUNNEL);
  EXPECT_FALSE(partial.w[0] & TR1_SLAY_ORC) << "its slays wait until it is fully known";
  // Limits word 2 to the four ignore flags without asking that the artifact has them.
  EXPECT_EQ(partial.w[2] & ~(TR3_IGNORE_ACID | TR3_IGNORE_ELEC | TR3_IGNORE_FIRE | TR3_IGNORE_COLD), 0u);

  o.state |= OBJECT_STATE_FULLY_KNOWN;
  const words whole = known(o);
  // Masking with the artifact's own flags lets the object show further flags besides them.
  for (int w = 0; w < 3; w++) EXPECT_EQ(whole.w[w] & artifact.flags[w], artifact.flags[w]) << "word " << w + 1;
}

TEST_F(ObjectFlags, AChestNeverGetsExtraPowersNorIgnoreFlags) {
  object_record chest = make(shipped_object_data::kind_of(TVAL_CHEST, 1));
  chest.extra_type = 2;  // its drop theme
  // Bits 0 to 11 are all set, so a chest read as an ego item of type 2 would gain that list's
  // powers.
  chest.extra_powers = 0xFFF;
  const words w = all(chest);
  const object_kind &kind = object_kind_array[chest.kind];
  for (int i = 0; i < 3; i++) EXPECT_EQ(w.w[i], kind.flags[i]);
  EXPECT_FALSE(object_has_hidden_powers(&chest));
}

}  // namespace
