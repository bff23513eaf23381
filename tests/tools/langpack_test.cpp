// The English player texts that the build compiles into data/LANG.PLN.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "formats/language_pack.h"

namespace ox::testing {
namespace {

std::string BuiltPack() { return std::string(OX_BINARY_DIR) + "/data/LANG.PLN"; }

// Every player text the add-on asks for, by the report or command that uses it.
const std::vector<int> kPlayerTexts = {
    4,   5,   12,                                                          // start-up screen
    653, 661, 662, 663, 664,                                               // REFIT, decommission
    23,  122, 123, 124, 129, 132,                                          // DUMP recycling
    258,                                                                   // SENDMC, autodestruct
    195, 136, 542,                                                         // GIVE PLANET
    33,  34,  36,  37,                                                     // DETONATE
    114, 115, 116, 117, 118, 119, 120, 121, 125,                           // beam up multiple, ship's owner
    126, 127, 128, 130, 131, 133,                                          // beam up multiple, planet's owner
    135, 137, 138, 139, 140, 141, 142, 143, 144,                           // mine laying
    145, 146, 147, 148, 149, 709, 710, 711, 712, 713, 714, 715, 716, 717,  // minefield scoop and sweep
    718, 719, 720, 721, 722, 723, 724, 725, 726, 727, 728, 730, 731, 732, 734, 735, 736, 737, 738, 740, 741, 362, 363,
    364,                                          // building torpedoes and fighters
    353,                                          // autodestruct
    763, 425, 301, 196,                           // scores, starfleet, alliances
    318, 65,  66,  319,                           // happy starbase planets
    900, 901, 902, 903, 904, 905, 906, 907, 908,  // command receipts
    910, 911, 912, 913, 914, 915, 916, 917, 918, 919, 920, 921, 922, 923, 924, 925, 926, 927, 928, 929, 930, 931, 932,
    933, 934, 935, 936, 937, 938, 939, 940, 941, 942, 943, 944, 945, 946, 947, 948, 949, 950, 951, 952, 953, 954, 955,
    956, 957, 958, 959, 960, 961, 962, 963, 964, 965, 966, 967, 968, 969, 970, 971, 972, 973, 974, 975, 976, 977, 978,
};

TEST(LangPackTest, HoldsEveryPlayerTextTheAddOnUsesAndNoOther) {
  std::vector<int> found;
  for (int n = 1; n <= 984; ++n)
    if (LookUpPackText(BuiltPack(), n).Result == PackLookup::Found) found.push_back(n);
  std::vector<int> wanted = kPlayerTexts;
  std::sort(wanted.begin(), wanted.end());
  ASSERT_EQ(std::adjacent_find(wanted.begin(), wanted.end()), wanted.end()) << "a number twice in the table";
  EXPECT_EQ(found, wanted);
  for (int n : kPlayerTexts) EXPECT_EQ(LookUpPackText(BuiltPack(), n).Result, PackLookup::Found) << n;
}

TEST(LangPackTest, EveryLineFitsTheMessageWindow) {
  for (int n : kPlayerTexts) {
    const std::string text = LookUpPackText(BuiltPack(), n).Text;
    size_t column = 0;
    for (char c : text) {
      if (c == '\r' || c == '\n') {
        column = 0;
      } else {
        ++column;
        EXPECT_LE(column, 40u) << "text " << n;
      }
    }
  }
}

// A name (20 characters of a ship or planet, a race adjective, the game folder) follows
// some texts directly, so they end in a blank; a number brings its own leading blank,
// so the texts it follows end in none.
TEST(LangPackTest, TextsJoinTheNamesAndNumbersThatFollowThem) {
  const std::vector<int> beforeName = {5, 115, 129, 130, 136, 147, 258, 66, 709, 711};
  const std::vector<int> beforeNumber = {12,  34,  36,  141, 143, 144, 145, 363, 653, 661, 710,
                                         713, 716, 718, 719, 722, 726, 730, 731, 732, 734, 737};
  for (int n : beforeName) {
    const std::string text = LookUpPackText(BuiltPack(), n).Text;
    ASSERT_FALSE(text.empty()) << n;
    EXPECT_EQ(text.back(), ' ') << "text " << n << ": \"" << text << "\"";
  }
  for (int n : beforeNumber) {
    const std::string text = LookUpPackText(BuiltPack(), n).Text;
    ASSERT_FALSE(text.empty()) << n;
    EXPECT_NE(text.back(), ' ') << "text " << n << ": \"" << text << "\"";
    EXPECT_NE(text.back(), '\n') << "text " << n;
  }
}

}  // namespace
}  // namespace ox::testing
