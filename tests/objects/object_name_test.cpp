// Object names over the shipped kinds, in both word orders.
#include <string>

#include "data/flag_names.h"
#include "interface/message_log.h"
#include "object_name_data.h"
#include "objects/flavors.h"
#include "objects/object_name.h"
#include "support/memory.h"

namespace {

// Builds names in both languages and compares them, turned from code page 932 into UTF-8, with the
// expected text. Mode 0 gives the bare name, mode 1 adds dice, bonuses, armor and chest states,
// mode 2 charges, timeouts and the pval, and mode 3 inscriptions and marks. What shows depends on
// the object's state bits as much as on its kind's global record and the options, so tests change
// these between calls. The fixture restores kinds and ego items, while name buffers and scroll
// titles are put back by the tests that change them.
std::string name_of(const object_record &o, bool count, int mode, std::size_t size = OBJECT_NAME_SIZE) {
  char buffer[OBJECT_NAME_SIZE];
  build_object_name(buffer, size, &o, count, mode);
  return utf8(buffer);
}

// True when the text ends inside a two-byte character.
bool ends_in_lead_byte(const char *text) {
  std::size_t n = std::strlen(text);
  // The helper shortens the length when the last byte is only the first half of a character, so
  // any difference from n means a split one.
  return sjis_safe_cut_length(text, n) != n;
}

class ObjectNames : public ShippedObjects {};

TEST_F(ObjectNames, CountsArticlesAndPlurals) {
  // In the data, "&" marks the place of the article or number and "~" the place of the plural
  // ending.
  const int arrow = shipped_object_data::kind_named("& Arrow~");
  const int dagger = shipped_object_data::kind_named("& Dagger~");
  const int torch = shipped_object_data::kind_named("& Wooden Torch~");
  object_record arrows = make(arrow, 3);
  EXPECT_EQ(name_of(arrows, true, 0), U(u8"3本の 矢"));
  EXPECT_EQ(name_of(arrows, false, 0), U(u8"矢"));
  set_option(OPT_OLD_WAY_OF_DOV, true);
  // The old style drops the counter word and leaves the bare number.
  EXPECT_EQ(name_of(arrows, true, 0), U(u8"3 矢"));
  set_option(OPT_OLD_WAY_OF_DOV, false);

  english(true);
  EXPECT_EQ(name_of(arrows, true, 0), "3 Arrows");
  EXPECT_EQ(name_of(make(dagger), true, 0), "a Dagger");
  EXPECT_EQ(name_of(make(dagger), false, 0), "Dagger");
  // The ending follows the word before the "~": Torch takes "es", Arrow takes "s".
  EXPECT_EQ(name_of(make(torch, 2), true, 0), "2 Wooden Torches");
  // A count of zero gives the plural without any number.
  EXPECT_EQ(name_of(make(arrow, 0), true, 0), "Arrows");
  // The counter word of ten or more unlisted items changes.
  english(false);
  const int spike = shipped_object_data::kind_named("& Iron Spike~");
  // Spikes have no counter word of their own, so つ serves up to nine and 個 from ten on.
  EXPECT_EQ(name_of(make(spike, 9), true, 0), U(u8"9つの 鉄のくさび"));
  EXPECT_EQ(name_of(make(spike, 12), true, 0), U(u8"12個の 鉄のくさび"));
}

TEST_F(ObjectNames, FlavoredKindsByAwarenessAndShowFlavors) {
  const int ring = shipped_object_data::kind_of(TVAL_RING, 24);
  // The flavor is set by hand, so that the expected text can name it.
  object_kind_array[ring].flavor = static_cast<int16_t>(shipped_object_data::flavor_named("Agate"));
  object_record o = make(ring);

  english(true);
  EXPECT_EQ(name_of(o, true, 0), "an Agate Ring");
  // Awareness puts the kind's name in the flavor's place. Only show_flavors brings both together.
  aware(ring);
  EXPECT_EQ(name_of(o, true, 0), "a Ring of Strength");
  set_option(OPT_SHOW_FLAVORS, true);
  EXPECT_EQ(name_of(o, true, 0), "an Agate Ring of Strength");

  english(false);
  EXPECT_EQ(name_of(o, true, 0), U(u8"腕力の瑪瑙の指輪"));
  set_option(OPT_SHOW_FLAVORS, false);
  EXPECT_EQ(name_of(o, true, 0), U(u8"腕力の指輪"));
  aware(ring, false);
  EXPECT_EQ(name_of(o, true, 0), U(u8"瑪瑙の指輪"));
  // Naming has a side effect on the kind table: the mark was set while the kind was aware, and it
  // stays when awareness is taken away.
  EXPECT_EQ(object_kind_array[ring].seen, 1) << "seen once named while aware";
}

TEST_F(ObjectNames, PotionAndMushroomJoiningWords) {
  const int poison = shipped_object_data::kind_of(TVAL_POTION, 6);
  const int mushroom = shipped_object_data::kind_of(TVAL_FOOD, 0);
  const int nectar = shipped_object_data::kind_of(TVAL_POTION, 1);
  aware(poison);
  aware(mushroom);
  aware(nectar);
  // 毒 joins 薬 and キノコ directly, while 甘露 below needs の in between.
  EXPECT_EQ(name_of(make(poison), true, 0), U(u8"毒薬"));
  EXPECT_EQ(name_of(make(mushroom), true, 0), U(u8"毒キノコ"));
  EXPECT_EQ(name_of(make(nectar, 2), true, 0), U(u8"2服の 甘露の薬"));
  // This flavor matters only once awareness is gone. The aware name above does not use it.
  object_kind_array[nectar].flavor = static_cast<int16_t>(shipped_object_data::flavor_named("Azure"));
  aware(nectar, false);
  EXPECT_EQ(name_of(make(nectar), true, 0), U(u8"紺碧の薬"));
  english(true);
  EXPECT_EQ(name_of(make(nectar), true, 0), "an Azure Potion");
  EXPECT_EQ(name_of(make(poison), true, 0), "a Potion of Poison");
  EXPECT_EQ(name_of(make(mushroom), true, 0), "a Mushroom of Poison");

  // Drinks named in a bottle or on their own, from a names buffer of this test.
  english(false);
  char names[64];
  // Text starts at offset 1, because a name offset of 0 stands for no name.
  std::size_t at = 1;
  names[0] = '\0';
  // Appends a string with its terminator and returns its offset, since kind records refer to their
  // names by offset and not by pointer.
  auto add = [&](const char *text) {
    std::size_t offset = at;
    std::strcpy(names + at, text);
    at += std::strlen(text) + 1;
    return static_cast<uint32_t>(offset);
  };
  const uint32_t water = add("水"), juice = add("リンゴジュース");
  char *saved_names = object_kind_names;
  // From here the name offsets of all other kinds point into the wrong buffer, so only the nectar,
  // whose offset is replaced, may be named until the pointer is back.
  object_kind_names = names;
  object_kind_array[nectar].name_jp = water;
  aware(nectar);
  // Plain water is described as a bottle holding it. The juice below stands alone, without a
  // bottle or 薬.
  EXPECT_EQ(name_of(make(nectar), true, 0), U(u8"水の入ったビン"));
  object_kind_array[nectar].name_jp = juice;
  EXPECT_EQ(name_of(make(nectar), true, 0), U(u8"リンゴジュース"));
  // The buffer is local, so the global must not keep pointing at it.
  object_kind_names = saved_names;
}

TEST_F(ObjectNames, ArtifactsAndEgoTitles) {
  const int amulet = shipped_object_data::kind_named("& Sunstone Amulet~");
  object_kind_array[amulet].flavor = static_cast<int16_t>(shipped_object_data::flavor_named("Sunstone"));
  object_record o = make(amulet);
  o.artifact = static_cast<uint8_t>(shipped_object_data::artifact_named("of Saelin"));
  // Not yet known: neither the mark nor the title shows.
  english(true);
  // An unidentified artifact looks like an ordinary amulet and takes the article "a".
  EXPECT_EQ(name_of(o, true, 0), "a Sunstone Amulet");
  o.state |= OBJECT_STATE_KNOWN;
  // The kind is not aware yet, so "Sunstone" comes from the flavor here and from the kind's own
  // name below. Both ways must give the same text.
  EXPECT_EQ(name_of(o, true, 0), "The Sunstone Amulet of Saelin") << "by its flavor";
  aware(amulet);
  EXPECT_EQ(name_of(o, true, 0), "The Sunstone Amulet of Saelin") << "by its kind's name";
  english(false);
  // In Japanese the star stands for "The", and an "of" title goes before the item, joined by の.
  EXPECT_EQ(name_of(o, true, 0), U(u8"★セイリンの陽石のアミュレット"));
  const int moonsilver = shipped_object_data::kind_named("& Moonsilver Amulet~");
  aware(moonsilver);
  object_record bracketed = make(moonsilver);
  bracketed.artifact = static_cast<uint8_t>(shipped_object_data::artifact_named("'Sleepless'"));
  bracketed.state |= OBJECT_STATE_KNOWN;
  // A quoted title follows the item instead, in Japanese brackets.
  EXPECT_EQ(name_of(bracketed, true, 0), U(u8"★月銀のアミュレット『眠らずの番』"));

  // Ego titles: an "of" title goes first in Japanese, a bracketed one last.
  const int dagger = shipped_object_data::kind_named("& Dagger~");
  object_record ego = make(dagger);
  ego.ego = static_cast<uint8_t>(shipped_object_data::ego_named("of Acid Warding"));
  ego.state |= OBJECT_STATE_KNOWN;
  EXPECT_EQ(name_of(ego, true, 0), U(u8"耐酸のダガー"));
  ego.ego = static_cast<uint8_t>(shipped_object_data::ego_named("(Sanctified)"));
  EXPECT_EQ(name_of(ego, true, 0), U(u8"ダガー(聖別)"));
  // Naming the identified item has marked its ego type as seen.
  EXPECT_EQ(ego_item_array[ego.ego].seen, 1);
  english(true);
  EXPECT_EQ(name_of(ego, true, 0), "a Dagger (Sanctified)");
  ego.state |= OBJECT_STATE_WELL_BALANCED;
  english(false);
  // The words for good balance go before the whole name, ego title included.
  EXPECT_EQ(name_of(ego, true, 0), U(u8"完璧なバランスのダガー(聖別)"));
}

TEST_F(ObjectNames, DiceBonusesAndArmor) {
  const int dagger = shipped_object_data::kind_named("& Dagger~");
  const int bow = shipped_object_data::kind_named("& Long Bow~");
  const int robe = shipped_object_data::kind_named("& Soft Leather Armour~");
  object_record d = make(dagger);
  // Only the two bonuses differ from the kind's values. The dice come from the kind and show even
  // on an unknown dagger.
  d.to_hit = 3, d.to_dam = 5;
  EXPECT_EQ(name_of(d, true, 1), U(u8"ダガー(1d4)")) << "bonuses hide until known";
  d.state |= OBJECT_STATE_KNOWN;
  EXPECT_EQ(name_of(d, true, 0), U(u8"ダガー"));
  EXPECT_EQ(name_of(d, true, 1), U(u8"ダガー(1d4)(+3,+5)"));
  object_record b = make(bow);
  b.state |= OBJECT_STATE_KNOWN;
  object_record a = make(robe);
  // The base armor of 8 is visible at once, as [8]. The +4 is added to the brackets once the armor
  // is known.
  a.to_ac = 4;
  // Ring names in the data hold just the power. The words "a Ring of" are supplied when the name
  // is built.
  object_record ring = make(shipped_object_data::kind_named("Protection"));
  ring.to_ac = 7, ring.state |= OBJECT_STATE_KNOWN;
  aware(ring.kind);
  english(true);
  EXPECT_EQ(name_of(d, true, 1), "a Dagger (1d4) (+3,+5)");
  // A bow shows its multiplier where a blade shows its dice, and both bonuses even when they are
  // zero.
  EXPECT_EQ(name_of(b, true, 1), "a Long Bow (x3) (+0,+0)");
  EXPECT_EQ(name_of(a, true, 1), "a Soft Leather Armour [8]");
  a.state |= OBJECT_STATE_KNOWN;
  EXPECT_EQ(name_of(a, true, 1), "a Soft Leather Armour [8,+4]");
  EXPECT_EQ(name_of(ring, true, 1), "a Ring of Protection [+7]");
  // A ring shows just the bonuses it has: without base armor the 7 stands alone as [+7], and with
  // to_hit at 0 the damage stands alone as (-2).
  ring.to_ac = 0, ring.to_dam = -2;
  EXPECT_EQ(name_of(ring, true, 1), "a Ring of Protection (-2)");
}

TEST_F(ObjectNames, ChestStates) {
  const int chest = shipped_object_data::kind_named("& Small Wooden Chest~");
  // The pval holds the chest's state. Zero is empty, a positive value is the row of the trap table
  // for a closed chest, and a negative one is an opened chest that keeps its row. The row decides
  // the word: -2 reads "disarmed" because row 2 has a trap, -6 reads "unlocked" because row 6 has
  // none, and 6 is merely "Locked".
  struct row {
    int pval;
    const char *english;
    const char8_t *japanese;
  } rows[] = {
      {0, " (empty)", u8"(空)"},
      {-2, " (disarmed)", u8"(解除済)"},        // row 2 has a trap
      {-6, " (unlocked)", u8"(非施錠)"},        // row 6 has none
      {6, " (Locked)", u8"(施錠)"},
      {2, " (Poison Needle)", u8"(毒針)"},
      {19, " (Gas Trap)", u8"(ガス・トラップ)"},
      {25, " (Explosion Device)", u8"(爆発装置)"},
      {33, " (Summoning Runes)", u8"(召喚のルーン)"},
      {12, " (Multiple Traps)", u8"(マルチ・トラップ)"},
      {100, " (Multiple Traps)", u8"(マルチ・トラップ)"},  // past the table: its last row
  };
  for (const row &r : rows) {
    object_record o = make(chest);
    o.pval = static_cast<int16_t>(r.pval);
    o.state |= OBJECT_STATE_KNOWN;
    english(true);
    EXPECT_EQ(name_of(o, true, 1), std::string("a Small Wooden Chest") + r.english) << r.pval;
    english(false);
    EXPECT_EQ(name_of(o, true, 1), U(u8"小さな木箱") + U(r.japanese)) << r.pval;
    // The same chest with its known bit cleared must give away nothing, not even that it is empty.
    o.state &= ~OBJECT_STATE_KNOWN;
    EXPECT_EQ(name_of(o, true, 1), U(u8"小さな木箱")) << "unknown chest " << r.pval;
  }
}

TEST_F(ObjectNames, ChargesChargingLightAndPval) {
  const int wand = shipped_object_data::kind_named("Magic Missile");
  const int rod = shipped_object_data::kind_of(TVAL_ROD, 2);  // recharge time 10
  const int lantern = shipped_object_data::kind_named("& Lantern~");
  // The numbers of charging rods below are worked out from a recharge time of 10, so the test
  // stops here if the data differ.
  ASSERT_EQ(object_kind_array[rod].pval, 10);
  for (int k : {wand, rod}) aware(k);
  object_record w = make(wand);
  w.pval = 5, w.state |= OBJECT_STATE_KNOWN;
  object_record rods = make(rod, 3);
  rods.state |= OBJECT_STATE_KNOWN;
  // One timeout serves the whole stack, and each rod accounts for 10 turns of it, rounded up: 25
  // gives 3 charging rods, 15 gives 2.
  rods.timeout = 25;
  object_record light = make(lantern);
  // The lantern is not marked as known. Its remaining turns show all the same.
  light.timeout = 1000;

  english(true);
  EXPECT_EQ(name_of(w, true, 1), "a Wand of Magic Missile") << "charges from mode 2";
  EXPECT_EQ(name_of(w, true, 2), "a Wand of Magic Missile (5 charges)");
  w.pval = 1;
  EXPECT_EQ(name_of(w, true, 2), "a Wand of Magic Missile (1 charge)");
  EXPECT_EQ(name_of(rods, true, 2), "3 Rods of Perception (3 charging)");
  rods.timeout = 15;
  EXPECT_EQ(name_of(rods, true, 2), "3 Rods of Perception (2 charging)");
  object_record one = make(rod);
  one.state |= OBJECT_STATE_KNOWN, one.timeout = 4;
  // A single rod needs no number, just the word.
  EXPECT_EQ(name_of(one, true, 2), "a Rod of Perception (charging)");
  EXPECT_EQ(name_of(light, true, 2), "a Lantern (with 1000 turns of light)");

  english(false);
  EXPECT_EQ(name_of(w, true, 2), U(u8"マジック・ミサイルの魔法棒(1回分)"));
  EXPECT_EQ(name_of(rods, true, 2), U(u8"3本の 鑑定のロッド(2本 充填中)"));
  EXPECT_EQ(name_of(one, true, 2), U(u8"鑑定のロッド(充填中)"));
  EXPECT_EQ(name_of(light, true, 2), U(u8"ランタン(1000ターンの寿命)"));

  // The pval and its label, from the object's flags.
  const int stealth = shipped_object_data::kind_of(TVAL_RING, 23);
  const int strength = shipped_object_data::kind_of(TVAL_RING, 24);
  aware(stealth), aware(strength);
  object_record s = make(stealth);
  // The label comes from the flags: stealth has a word of its own, strength has none and shows the
  // bare number.
  s.pval = 2, s.state |= OBJECT_STATE_KNOWN;
  object_record st = make(strength);
  st.pval = -1, st.state |= OBJECT_STATE_KNOWN;
  EXPECT_EQ(name_of(s, true, 2), U(u8"隠密の指輪 (隠密+2)"));
  EXPECT_EQ(name_of(st, true, 2), U(u8"腕力の指輪 (-1)"));
  english(true);
  EXPECT_EQ(name_of(s, true, 2), "a Ring of Stealth (+2 to stealth)");
  // Only the flag changes, not the kind, and the label follows it from stealth to attacks.
  object_kind_array[stealth].flags[0] = TR1_BLOWS;
  EXPECT_EQ(name_of(s, true, 2), "a Ring of Stealth (+2 attacks)");
  // The singular goes by size and not by sign: -1 is one attack, as +1 would be.
  s.pval = -1;
  EXPECT_EQ(name_of(s, true, 2), "a Ring of Stealth (-1 attack)");
  // HIDE_TYPE drops the label and keeps the number.
  object_kind_array[stealth].flags[2] |= TR3_HIDE_TYPE;
  EXPECT_EQ(name_of(s, true, 2), "a Ring of Stealth (-1)");
  // A timeout on anything else is a recharge.
  object_record dagger = make(shipped_object_data::kind_named("& Dagger~"));
  dagger.state |= OBJECT_STATE_KNOWN, dagger.timeout = 3;
  EXPECT_EQ(name_of(dagger, true, 2), "a Dagger (1d4) (+0,+0) (charging)");
}

TEST_F(ObjectNames, ScrollTitles) {
  const int phase = shipped_object_data::kind_of(TVAL_SCROLL, 8);
  object_kind_array[phase].flavor = 1;  // any flavor: scrolls show their title instead
  // Titles are stored by sval, and this scroll has sval 8.
  std::strcpy(scroll_titles_english[8], "abra ka");
  std::strcpy(scroll_titles_japanese[8], "アブラカ");
  EXPECT_EQ(name_of(make(phase, 2), true, 0), U(u8"2巻の \"アブラカ\"と書かれた巻物"));
  english(true);
  EXPECT_EQ(name_of(make(phase), true, 0), "a Scroll titled \"abra ka\"");
  aware(phase);
  // An aware scroll loses its title unless show_flavors is set. Then English puts the title before
  // the name, and so does Japanese.
  EXPECT_EQ(name_of(make(phase), true, 0), "a Scroll of Phase Door");
  set_option(OPT_SHOW_FLAVORS, true);
  EXPECT_EQ(name_of(make(phase), true, 0), "a Scroll titled \"abra ka\" of Phase Door");
  english(false);
  EXPECT_EQ(name_of(make(phase), true, 0), U(u8"\"アブラカ\"と書かれたフェイズ・ドアの巻物"));
  // The fixture restores only kinds and ego items, so the titles are emptied here for the tests
  // that follow.
  scroll_titles_english[8][0] = scroll_titles_japanese[8][0] = '\0';
}

TEST_F(ObjectNames, BooksGoldAndUnknownClasses) {
  const int book = shipped_object_data::kind_of(TVAL_MAGIC_BOOK, 0);
  const int prayers = shipped_object_data::kind_of(TVAL_PRAYER_BOOK, 0);
  const int gold = shipped_object_data::kind_of(TVAL_GOLD, 1);
  EXPECT_EQ(name_of(make(book), true, 0), U(u8"呪文書『初歩の教え』"));
  EXPECT_EQ(name_of(make(prayers, 2), true, 3), U(u8"2冊の 祈祷書『慰めの言葉』"));
  // Three in number, yet neither a count nor a counter word appears: gold gives just its metal.
  object_record coins = make(gold, 3);
  EXPECT_EQ(name_of(coins, true, 3), U(u8"銅"));
  object_record odd = make(book);
  // An unknown class is made by changing the tval in both the object and its kind, so that no
  // valid one is left to go by.
  odd.tval = 99;
  object_kind_array[book].tval = 99;
  EXPECT_EQ(name_of(odd, true, 3), U(u8"(なし)"));
  english(true);
  EXPECT_EQ(name_of(odd, true, 3), "(nothing)");
  // Put back at once, since the books made below copy their values from this kind.
  object_kind_array[book].tval = TVAL_MAGIC_BOOK;
  EXPECT_EQ(name_of(make(book, 2), true, 0), "2 Books of Magic Spells [First Lessons]");
  EXPECT_EQ(name_of(make(prayers), true, 0), "a Holy Book of Prayers [Words of Comfort]");
  EXPECT_EQ(name_of(coins, true, 3), "copper");
}

TEST_F(ObjectNames, MarksAndInscriptions) {
  const int dagger = shipped_object_data::kind_named("& Dagger~");
  const int wand = shipped_object_data::kind_named("Magic Missile");
  const int potion = shipped_object_data::kind_of(TVAL_POTION, 1);
  object_record d = make(dagger);
  english(true);
  // The mark for an object that could still be sensed is the same Japanese word in both languages.
  EXPECT_EQ(name_of(d, true, 3), U(u8"a Dagger (1d4) <未知>")) << "sensable, not known";
  english(false);
  EXPECT_EQ(name_of(d, true, 3), U(u8"ダガー(1d4)<未知>"));
  // The mark joins the inscription after a comma, and the angle brackets stay as long as it is
  // there.
  d.inscription = static_cast<int16_t>(intern_string("@w1"));
  EXPECT_EQ(name_of(d, true, 3), U(u8"ダガー(1d4)<@w1,未知>"));
  // The discount field doubles as the pseudo-identification mark. A sensed quality replaces the
  // unknown mark and turns the brackets into braces.
  d.discount = PSEUDO_ID_EXCELLENT;
  EXPECT_EQ(name_of(d, true, 3), U(u8"ダガー(1d4){@w1,高級品}"));
  english(true);
  EXPECT_EQ(name_of(d, true, 3), "a Dagger (1d4) {@w1, excellent}");
  // A mark without a word adds nothing, but the object still counts as sensed, so the unknown mark
  // stays away as well.
  d.discount = PSEUDO_ID_FIRST;
  EXPECT_EQ(name_of(d, true, 3), "a Dagger (1d4) {@w1}") << "mark 100 has no word";

  struct row {
    const char *what;
    object_record o;
    const char *english;
    const char8_t *japanese;
  };
  object_record cursed = make(dagger);
  cursed.state |= OBJECT_STATE_KNOWN | OBJECT_STATE_CURSED;
  object_record empty = make(wand);
  empty.state |= OBJECT_STATE_EMPTY;
  object_record tried = make(potion);
  object_kind_array[potion].tried = 1;
  object_record cheap = make(potion);
  cheap.discount = 30;
  aware(potion);
  // The names below are built from the kind's state at that moment, not from its state when the
  // records were made. The potion must therefore be aware and untried for the whole loop.
  object_kind_array[potion].tried = 0;
  row rows[] = {
      {"cursed", cursed, "a Dagger (1d4) (+0,+0) {cursed}", u8"ダガー(1d4)(+0,+0){呪われている}"},
      {"empty", empty, "a Wand {empty}", u8"魔法棒{空}"},
      {"discount", cheap, "a Potion of Sweet Nectar {30% off}", u8"甘露の薬{30%引き}"},
  };
  for (const row &r : rows) {
    english(true);
    EXPECT_EQ(name_of(r.o, true, 3), r.english) << r.what;
    english(false);
    EXPECT_EQ(name_of(r.o, true, 3), U(r.japanese)) << r.what;
  }
  // Now the opposite state, unaware and tried. No flavor was set, so the name is just the class
  // word.
  aware(potion, false);
  object_kind_array[potion].tried = 1;
  EXPECT_EQ(name_of(tried, true, 3), U(u8"薬{未判明}"));
  english(true);
  EXPECT_EQ(name_of(tried, true, 3), "a Potion {tried}");
}

TEST_F(ObjectNames, CutsNeverSplitACharacter) {
  const int dagger = shipped_object_data::kind_named("& Dagger~");
  object_record d = make(dagger, 12);
  d.state |= OBJECT_STATE_KNOWN;
  // Nearly all of the inscription is two-byte characters, so many of the sizes below fall in the
  // middle of one.
  d.inscription = static_cast<int16_t>(intern_string("かなり長い日本語の銘を刻んだ短剣です"));
  char full[OBJECT_NAME_SIZE];
  build_object_name(full, sizeof full, &d, true, 3);
  // Makes sure that the name is long enough for the loop to cut inside the inscription.
  ASSERT_GT(std::strlen(full), 40u);
  // Runs from room for the terminator alone up to the size at which the whole name fits.
  for (std::size_t size = 1; size <= std::strlen(full) + 1; size++) {
    char buffer[OBJECT_NAME_SIZE];
    // Filling with X leaves no old zero byte behind that could pass for the terminator.
    std::memset(buffer, 'X', sizeof buffer);
    build_object_name(buffer, size, &d, true, 3);
    ASSERT_LT(std::strlen(buffer), size) << size;
    EXPECT_FALSE(ends_in_lead_byte(buffer)) << size;
    // Once some of the inscription shows, so does the closing brace.
    std::string text = buffer;
    std::size_t brace = text.find('{');
    // Needs at least two bytes after the opening brace. With the brace at 10, for example, the
    // text must be 13 bytes or longer before its last byte is checked.
    if (brace != std::string::npos && brace + 2 < text.size()) {
      EXPECT_EQ(text.back(), '}') << size;
    }
  }
}

TEST_F(ObjectNames, FullyKnownNamesAndKindNames) {
  const int ring = shipped_object_data::kind_of(TVAL_RING, 24);
  object_kind_array[ring].flavor = static_cast<int16_t>(shipped_object_data::flavor_named("Jade"));
  object_record o = make(ring);
  o.pval = 3;
  char buffer[OBJECT_NAME_SIZE];
  // Gives the real name and the +3 although the kind is not aware and the ring not identified. The
  // call after it shows that neither was changed for good.
  build_object_name_fully_known(buffer, sizeof buffer, &o, true, 3);
  EXPECT_EQ(utf8(buffer), U(u8"腕力の指輪 (+3)"));
  EXPECT_EQ(name_of(o, true, 3), U(u8"翡翠の指輪")) << "the object itself is unchanged";

  build_kind_name(buffer, sizeof buffer, ring);
  EXPECT_EQ(utf8(buffer), U(u8"翡翠の指輪"));
  english(true);
  build_kind_name(buffer, sizeof buffer, ring);
  // A kind's name follows the language: English gets an article, Japanese gets no number.
  EXPECT_STREQ(buffer, "a Jade Ring");
  aware(ring);
  build_kind_name(buffer, sizeof buffer, ring);
  EXPECT_STREQ(buffer, "a Ring of Strength");
  build_kind_name(buffer, sizeof buffer, shipped_object_data::kind_named("& Wooden Torch~"));
  EXPECT_STREQ(buffer, "a Wooden Torch");
  build_kind_name(buffer, sizeof buffer, shipped_object_data::kind_named("& Iron Shot~"));
  EXPECT_STREQ(buffer, "an Iron Shot");

  // Takes out the "&" and "~" marks and adds no article. The call passes no size, so the buffer
  // has to be large enough, here a full OBJECT_NAME_SIZE.
  copy_plain_kind_name(buffer, shipped_object_data::kind_named("& Pair~ of Sandals"));
  EXPECT_STREQ(buffer, "Pair of Sandals");
  english(false);
  copy_plain_kind_name(buffer, shipped_object_data::kind_named("& Pair~ of Sandals"));
  EXPECT_EQ(utf8(buffer), U(u8"サンダル"));
}

TEST_F(ObjectNames, CounterWords) {
  // The last rows test the two words for classes without their own counter: 9 shots take つ, 10
  // helms take 個.
  struct row {
    int tval, number;
    const char8_t *word;
  } rows[] = {
      {TVAL_ARROW, 2, u8"本"},  {TVAL_ROD, 2, u8"本"},     {TVAL_BOW, 2, u8"振"},
      {TVAL_SWORD, 2, u8"振"},  {TVAL_BOOTS, 2, u8"足"},   {TVAL_GLOVES, 2, u8"組"},
      {TVAL_CLOAK, 2, u8"着"},  {TVAL_DRAGON_ARMOR, 2, u8"着"}, {TVAL_SCROLL, 2, u8"巻"},
      {TVAL_POTION, 2, u8"服"}, {TVAL_PRAYER_BOOK, 2, u8"冊"}, {TVAL_SHOT, 9, u8"つ"},
      {TVAL_HELM, 10, u8"個"},
  };
  for (const row &r : rows) {
    // Only tval and number are filled in, so the word cannot depend on the kind.
    object_record o{};
    o.tval = static_cast<uint8_t>(r.tval);
    o.number = static_cast<uint8_t>(r.number);
    EXPECT_EQ(utf8(counter_word_for_object(&o)), U(r.word)) << r.tval;
  }
}

TEST_F(ObjectNames, KatakanaArtifactTitles) {
  std::string of = utf8(katakana_artifact_name("of Maelis"));
  EXPECT_FALSE(of.empty());
  // の takes three bytes in UTF-8, hence the last three of the converted text.
  EXPECT_EQ(of.substr(of.size() - 3), U(u8"の"));
  std::string quoted = utf8(katakana_artifact_name("'Tom'"));
  EXPECT_EQ(quoted, U(u8"『トム』"));
  // Neither "of" nor quotes: the text comes back as it is.
  EXPECT_STREQ(katakana_artifact_name("Plain"), "Plain");
  // A long typed title still fits an artifact's name, both brackets kept.
  const char *cut = katakana_artifact_name("'Abcdefghijklmnopqrstuvwxyzabcdef'");
  // The length is counted in bytes of the game's own encoding, where a katakana character takes
  // two.
  EXPECT_LE(std::strlen(cut), 29u);
  EXPECT_FALSE(ends_in_lead_byte(cut));
  // The title has to be shortened before the bracket is added. Cutting the finished text would
  // lose it.
  EXPECT_TRUE(has_suffix(cut, "』"));
  cut = katakana_artifact_name("of Abcdefghijklmnopqrstuvwxyzabcdef");
  EXPECT_LE(std::strlen(cut), 29u);
  EXPECT_TRUE(has_suffix(cut, "の"));
}

TEST_F(ObjectNames, InscriptionAbbreviations) {
  // The known powers come from the kind's words of an identified ring.
  const int ring = shipped_object_data::kind_of(TVAL_RING, 24);
  // Points into the shared kind table, so each row can set the flags the player knows of this
  // ring. The original words are kept for the end.
  uint32_t *known = object_kind_array[ring].flags;
  const uint32_t saved[3] = {known[0], known[1], known[2]};
  object_record o = make(ring);
  o.state |= OBJECT_STATE_KNOWN;
  // A "%" is replaced by signs for the known powers. A stronger power hides the weaker one:
  // IM_FIRE with RES_FIRE gives only *火, and KILL_DRAGON with SLAY_DRAGON only /X龍. Each group
  // starts with its own sign, and 麻視, which has none, takes a ";" when a resistance comes before
  // it. "%all" is consumed whole and the text after it kept. Without powers "a%b" becomes "a b",
  // and an inscription without "%" is copied unchanged although REGEN is set.
  struct row {
    const char *inscription;
    uint32_t flags[3];
    const char8_t *expected;
  } rows[] = {
      {"r1%", {0, 0, TR3_FREE_ACT | TR3_SEE_INVIS}, u8"r1麻視"},
      {"r1%", {0, TR2_RES_FIRE, TR3_FREE_ACT | TR3_SEE_INVIS}, u8"r1r火;麻視"},
      {"%all!", {TR1_STR | TR1_SPEED, 0, 0}, u8"+速腕!"},
      {"x%", {0, TR2_IM_FIRE | TR2_RES_FIRE | TR2_RES_COLD, 0}, u8"x*火r冷"},
      {"%", {TR1_SLAY_DRAGON | TR1_KILL_DRAGON | TR1_SLAY_EVIL, 0, 0}, u8"/X龍/邪"},
      {"%", {TR1_BRAND_FIRE, TR2_SUST_CON, TR3_TELEPATHY | TR3_DRAIN_EXP}, u8"|焼~感(耐-経"},
      {"a%b", {0, 0, 0}, u8"a b"},
      {"銘", {0, 0, TR3_REGEN}, u8"銘"},
  };
  for (const row &r : rows) {
    for (int w = 0; w < 3; w++) known[w] = r.flags[w];
    o.inscription = static_cast<int16_t>(intern_string(r.inscription));
    char buffer[64];
    expand_inscription_abbreviations(&o, buffer, sizeof buffer);
    EXPECT_EQ(utf8(buffer), U(r.expected)) << r.inscription;
  }
  // A small buffer keeps whole characters only.
  for (int w = 0; w < 3; w++) known[w] = 0;
  known[1] = TR2_RES_POIS | TR2_RES_LITE | TR2_RES_DARK;
  o.inscription = static_cast<int16_t>(intern_string("%"));
  // Room for four bytes and the terminator. "r毒" takes three, and the next two-byte character
  // would need a fifth, so one byte stays unused.
  char small[5];
  expand_inscription_abbreviations(&o, small, sizeof small);
  EXPECT_EQ(utf8(small), U(u8"r毒"));
  for (int w = 0; w < 3; w++) known[w] = saved[w];
}

}  // namespace
