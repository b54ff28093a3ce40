// What the owners say: deals accepted, counter-offers, bad and misheard offers, being thrown
// out, and the reaction to a sale. The black market has its own tables where two exist.
#include <cstdio>

#include "interface/message_log.h"
#include "interface/prompts.h"
#include "support/format.h"
#include "support/random.h"
#include "town/store.h"

namespace {

// Picks what a store owner says and prints it, drawing a line at random from the table that fits
// the event. Where two tables exist, the current store decides between the ordinary and the black
// market one, so a store must be selected first. Remarks with a price pass through
// say_price_remark, which uses the table text as a format string; the rest are printed as they
// stand.
template <int N>
const char *pick(const char *const (&table)[N]) {
  // N comes from the array type, so the index stays inside the table and two tables for one event
  // may differ in length.
  return table[random_below(N)];
}

bool in_black_market() { return current_store_index == STORE_BLACK_MARKET; }

// The size is written out here: with fewer strings the last entries would be null, and pick could
// return one.
const char *const deal_accepted[6] = {"オーケーだ。", "結構だ。", "そうしよう！", "賛成だ！", "よし！", "わかった！"};
const char *const deal_accepted_black[6] = {"まあ、それでいいや。", "今日はそれで勘弁してやる。", "分かったよ。",
                                            "しょうがない。", "それで我慢するよ。", "こんなもんだろう。"};

// Used in both haggles and in every store, the black market included, so the wording has to suit
// buying and selling alike.
const char *const final_offer_remarks[2] = {"私の忍耐力を試しているのかい？ $%s が最後だ。",
                                            "我慢にも限度があるぞ。 $%s が最後だ。"};

// Each text needs exactly one %s and no other percent sign, because it is used as a format with
// the price as its only argument.
const char *const asking_remarks[12] = {
    " $%s ぐらいは出さなきゃダメだよ。",
    " $%s なら受け取ってもいいが。",
    "ハ！ $%s 以下はないね。",
    "何て奴だ！ $%s 以下はあり得ないぞ。",
    "それじゃ少なすぎる！ $%s は欲しいところだ。",
    "バカにしている！ $%s はもらわないと。",
    "嘘だろう！ $%s でどうだい？",
    "おいおい！ $%s を考えてくれないか？",
    "1000匹のオークのノミに苦しめられるがいい！ $%s だ。",
    "お前の大切なものに災いあれ！ $%s でどうだ。",
    "モルゴスに賞味されるがいい！本当は $%s なんだろう？",
    "お前の母親はオーガか！ $%s は出すつもりなんだろ？",
};
const char *const asking_remarks_black[12] = {
    "いくら俺様がお人好しとはいえ $%s が限界だね。嫌なら帰りな。",
    "金がないのかい、あんた？まずは家に帰って $%s 揃えてきな。",
    "物の価値が分からん奴だな。これは $%s が普通なんだよ。",
    "俺の付けた値段に文句があるのか？ $%s が限界だ。",
    "ひょっとして新手の冗談かい？ $%s 持ってないなら帰りな。",
    "うちは他の店とは違うんだよ。$%s ぐらいは出しな。",
    "買う気がないなら帰りな。 $%s だと言っているんだ。",
    "話にならないね。 $%s くらい持っているんだろ？",
    "は？なんだそりゃ？ $%s の間違いか、ひょっとして？",
    "出口はあっちだよ。それとも $%s 出せるのかい、あんたに。",
    "命知らずな奴だな。 $%s 出せば今日の所は勘弁してやるよ。",
    "うちの店は貧乏人お断りだ。 $%s ぐらい出せないのかい？",
};

// Said when the owner is the buyer, so these name what the owner will pay, in contrast to the
// asking remarks.
const char *const offer_remarks[12] = {
    "本音を言うと $%s でいいんだろ？",
    " $%s でどうだい？",
    " $%s ぐらいなら出してもいいが。",
    " $%s 以上払うなんて考えられないね。",
    "まあ落ちついて。 $%s でどうだい？",
    "そのガラクタなら $%s で引き取るよ。",
    "それじゃ高すぎる！ $%s がいいとこだろ。",
    "どうせいらないんだろ！ $%s でいいだろ？",
    "だめだめ！ $%s がずっとお似合いだよ。",
    "バカにしている！ $%s がせいぜいだ。",
    " $%s なら嬉しいところだがなあ。",
    " $%s 、それ以上はビタ一文出さないよ！",
};
const char *const offer_remarks_black[12] = {
    " $%s ってところだね。そのどうしようもないガラクタは。",
    "この俺が $%s って言っているんだから、その通りにした方が身のためだぞ。",
    "俺の優しさに甘えるのもいい加減にしておけ。 $%s だ。",
    "その品なら $%s で売ってくれているがね、常識ある紳士はみんな。",
    "こりゃまた、がめつい奴だな。いくら俺が温厚とはいえ $%s が限界だ。",
    " $%s だ。別に俺はそんなガラクタ欲しくはないんだから。",
    "俺の鑑定額が気に入らないのか？ $%s 、嫌なら帰りな。",
    " $%s で引き取ってやるよ。喜んで受け取りな、貧乏人。",
    "物の価値が分からん奴は始末におえんな。それは $%s なんだよ。",
    "そんなに金が欲しいのか、あんた？ $%s で満足できんのか？",
    "入る店間違えてんじゃないのか？ $%s で嫌なら他をあたってくれ。",
    "俺の言い値にケチをつける奴がいるとは！ その度胸に免じて $%s だ。",
};

const char *const outbursts[4] = {"もうたくさんだ！何度も私をわずらわせないでくれ！", "うがー！一日の我慢の限度を超えている！",
                                  "もういい！時間の無駄以外のなにものでもない！", "もうやってられないよ！顔も見たくない！"};
const char *const outbursts_black[4] = {"なめやがって！温厚な俺様でも限界があるってことを知れ！",
                                        "俺をここまで怒らせて...命があるだけでもありがたいと思え！",
                                        "ふざけてるのか！冷やかしなら相手を見てからにしろ！",
                                        "いいかげんにしろ！今度こんなまねしたらただじゃおかねえぞ！"};
// Drawn apart from the outburst that precedes it, which gives 16 pairs from two tables of four.
const char *const send_offs[4] = {"店から出て行け！", "俺の前から消え失せろ！", "どっかに行っちまえ！", "出ろ、出ろ、出て行け！"};
const char *const send_offs_black[4] = {"二度とうちに来るんじゃねえ！！", "とっとと、どっかへ失せろ！！", "今すぐ消え失せろ！！",
                                        "出ていけ！出ていけ！！"};

const char *const bad_offers[8] = {"考え直してくれ。", "そりゃおかしい！", "もっと真面目に言ってくれ！", "交渉する気があるのかい？",
                                   "冷やかしに来たのか！", "悪い冗談だ！", "我慢くらべかい。", "ふーむ、良い天気だ。"};
const char *const bad_offers_black[8] = {"時間の無駄だな、これは。", "厄介なお客様だな！", "話して分かる相手じゃなさそうだ。",
                                         "痛い目にあいたいらしいな！", "なんて強欲な奴だ！", "話にならん輩だ！",
                                         "どうしようもない貧乏人だ！", "喧嘩を売っているのか？"};
const char *const misheard_offers[4] = {"どうやら聞き間違えたらしい。", "失礼、よく聞こえなかったよ。", "すまない、何だって？",
                                        "悪い、もう一度言ってくれる？"};

const char *const sale_worthless[4] = {"うわああぁぁ！", "なんてこった！", "誰かがむせび泣く声が聞こえる...。", "店主が悔しげにわめいている！"};
const char *const sale_less[4] = {"くそう！", "この悪魔め！", "店主が恨めしそうに見ている。", "店主が睨んでいる。"};
const char *const sale_more[4] = {"すばらしい！", "君が天使に見えるよ！", "店主がクスクス笑っている。", "店主が大声で笑っている。"};
const char *const sale_much_more[4] = {"やっほぅ！", "こんなおいしい思いをしたら、真面目に働けなくなるなぁ。", "店主は嬉しくて跳ね回っている。",
                                       "店主は満面に笑みをたたえている。"};

// A remark with the price put into its "$%s".
void say_price_remark(const char *remark, int32_t price) {
  // Room for the longest int32_t, "-2147483648", which takes 11 characters and the terminator.
  char number[16];
  std::snprintf(number, sizeof number, "%ld", static_cast<long>(price));
  char text[256];
  format_bounded(text, sizeof text, remark, number);
  print_message(text);
}

}  // namespace

void say_deal_accepted() { print_message(in_black_market() ? pick(deal_accepted_black) : pick(deal_accepted)); }

void say_asking_price_remark(int32_t price, int annoyed) {
  // The haggles pass a count above zero once the owner has been pushed to the final price, so this
  // remark announces the last word.
  if (annoyed > 0) return say_price_remark(pick(final_offer_remarks), price);
  say_price_remark(in_black_market() ? pick(asking_remarks_black) : pick(asking_remarks), price);
}

void say_offer_price_remark(int32_t price, int annoyed) {
  if (annoyed > 0) return say_price_remark(pick(final_offer_remarks), price);
  say_price_remark(in_black_market() ? pick(offer_remarks_black) : pick(offer_remarks), price);
}

void say_kicked_out() {
  const bool black = in_black_market();
  print_message(black ? pick(outbursts_black) : pick(outbursts));
  print_message(black ? pick(send_offs_black) : pick(send_offs));
}

void say_bad_offer() { print_message(in_black_market() ? pick(bad_offers_black) : pick(bad_offers)); }

void say_misheard_offer() { print_message(pick(misheard_offers)); }

// With known at 100 and a price of 120, a value of 0 gives the first reaction, 50 the second, 300
// the third and 500 the fourth. A positive value equal to known, or a value equal to the price,
// gives none. Four times known is taken in 64 bits, as it overflows 32 bits from 536870912 on.
void say_sale_reaction(int32_t value, int32_t known, int32_t price) {
  // Tested first because a value of 0 under a positive known would also match the next case.
  if (value <= 0 && price > value) {
    print_message_with_sound(MSG_STORE1, pick(sale_worthless));
  } else if (value < known && price > value) {
    print_message_with_sound(MSG_STORE2, pick(sale_less));
  } else if (value > known && value < 4 * static_cast<int64_t>(known) && price < value) {
    print_message_with_sound(MSG_STORE3, pick(sale_more));
  } else if (value > known && value >= 4 * static_cast<int64_t>(known) && price < value) {
    print_message_with_sound(MSG_STORE4, pick(sale_much_more));
  }
}
