/** @file Tests of the save file's byte form: round trips, layout, and refusal of damaged bytes. */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "progress/ChallengeDataCodec.hpp"
#include "tests/progress/ForgedSave.hpp"

namespace quillon {
namespace {

using testing::ForgedSave;
using testing::numberedRecord;

// Pins the save file's bytes from both sides: records are encoded and decoded again, and damaged
// or hand-built bytes are fed to the decoder. ForgedSave adds a matching checksum to what it
// builds, so those files get past the checksum and reach the structural checks behind it. This
// helper supplies arrays of the full level count for such files, leaving one deliberate mistake
// per case. Refusals are judged by the missing record and, in most tests, by the error text too.
std::vector<std::int32_t> levels(std::int32_t value) {
  return std::vector<std::int32_t>(ChallengeData::kLevels, value);
}

TEST(ChallengeData, FreshRecordOpensEveryLevelWithTenDiamonds) {
  const ChallengeData fresh;
  for (std::size_t i = 0; i < ChallengeData::kLevels; ++i) {
    ASSERT_EQ(fresh.levelBestSteps2[i], 0) << "level " << i + 1;
    ASSERT_EQ(fresh.levelStars2[i], -1) << "level " << i + 1;
  }
  EXPECT_EQ(fresh.coins, 10);
  EXPECT_EQ(fresh.israte, 0);
}

TEST(ChallengeDataCodec, RoundTripKeepsEveryValue) {
  // The values start from 41, so neighbouring entries differ and a shifted array would show: steps
  // run 41, 42, 43 and stars cycle through -1 to 3.
  ChallengeData d = numberedRecord(41);
  // The edits put limits at both ends of the arrays: -1 is the lowest step count the decoder
  // takes, since -2 is refused further down, and 749 is the last index.
  d.levelBestSteps2[0] = -1;
  d.levelBestSteps2[749] = INT32_MAX;
  d.levelStars2[749] = 3;
  d.coins = -7;  // not the game's business to refuse; it is carried as stored
  d.israte = INT32_MIN;
  for (const ChallengeData& record : {ChallengeData{}, d}) {
    const auto decoded = ChallengeDataCodec::decode(ChallengeDataCodec::encode(record));
    ASSERT_TRUE(decoded.record.has_value()) << decoded.error;
    EXPECT_TRUE(decoded.error.empty());
    EXPECT_EQ(*decoded.record, record);
  }
}

TEST(ChallengeDataCodec, LayoutIsLittleEndianWithNamedFieldsInOrder) {
  ChallengeData d;
  // Four different bytes make the byte order visible: the low byte 04 must come first in the file.
  d.coins = 0x01020304;
  const std::string b = ChallengeDataCodec::encode(d);
  EXPECT_EQ(b.substr(0, 8), std::string("QLSV\r\n\x1a\n", 8));
  // The explicit length matters, because a string built from the bare literal would end at its
  // first zero byte.
  EXPECT_EQ(b.substr(8, 4), std::string("\x01\x00\x04\x00", 4));  // version 1, 4 fields
  const auto steps = b.find("levelBestSteps2");
  const auto stars = b.find("levelStars2");
  const auto coins = b.find("coins");
  const auto rate = b.find("israte");
  // Checking the last name is enough. npos is the largest possible position, so a missing earlier
  // name would fail one of the comparisons below.
  ASSERT_NE(rate, std::string::npos);
  EXPECT_LT(steps, stars);
  EXPECT_LT(stars, coins);
  EXPECT_LT(coins, rate);
  // name, type 1, then the value low byte first
  EXPECT_EQ(b.substr(coins + 5, 5), std::string("\x01\x04\x03\x02\x01", 5));
  // ForgedSave lays out the fields with its own code, so this compares the whole file with a
  // second writer. Only crc32 is shared between them, and the next test pins that separately.
  EXPECT_EQ(b, ForgedSave().record(d).bytes());
}

// This is the standard check value of CRC-32. It catches a wrong checksum routine that encoder,
// decoder and ForgedSave would otherwise all agree on.
TEST(ChallengeDataCodec, KnownCrc32) { EXPECT_EQ(ChallengeDataCodec::crc32("123456789"), 0xCBF43926U); }

TEST(ChallengeDataCodec, EveryTruncationIsRefused) {
  const std::string full = ChallengeDataCodec::encode(numberedRecord(3));
  // Starts at zero bytes and stops one byte short of the full file, the only length that may be
  // accepted.
  for (std::size_t n = 0; n < full.size(); ++n) {
    const auto decoded = ChallengeDataCodec::decode(std::string_view(full).substr(0, n));
    ASSERT_FALSE(decoded.record.has_value()) << "accepted the first " << n << " bytes";
    ASSERT_FALSE(decoded.error.empty());
  }
}

TEST(ChallengeDataCodec, EveryFlippedBitIsRefused) {
  const std::string full = ChallengeDataCodec::encode(numberedRecord(5));
  for (std::size_t i = 0; i < full.size(); ++i) {
    // The lowest and highest bit of every byte are tried in turn, including those of the
    // signature, the header and the stored checksum itself.
    for (int bit : {0, 7}) {
      std::string damaged = full;
      damaged[i] = static_cast<char>(damaged[i] ^ (1 << bit));
      ASSERT_FALSE(ChallengeDataCodec::decode(damaged).record.has_value()) << "byte " << i << " bit " << bit;
    }
  }
}

TEST(ChallengeDataCodec, DamageInsideTheRecordIsReportedAsAChecksumMismatch) {
  std::string b = ChallengeDataCodec::encode(ChallengeData{});
  // The header takes 12 bytes, the first field's name and type 17 and its count 4, so entries
  // start at byte 33. Byte 100 is the top byte of the entry at index 16, which was zero. The
  // signature stays intact, so the checksum is what has to complain.
  b[100] = 'x';
  EXPECT_NE(ChallengeDataCodec::decode(b).error.find("checksum"), std::string::npos);
  EXPECT_NE(ChallengeDataCodec::decode("not a save file at all").error.find("not a Quillon save file"),
            std::string::npos);
  EXPECT_NE(ChallengeDataCodec::decode("").error.find("empty"), std::string::npos);
}

// Each file below has a correct checksum: the structure itself is what must be refused.
TEST(ChallengeDataCodec, WellSummedButMalformedFilesAreRefusedWithTheReason) {
  const ChallengeData d;
  struct Case {
    const char* what;
    std::string bytes;
    const char* reason;  // part of the error text
  };
  const std::vector<std::int32_t> stars = levels(-1);
  const std::vector<std::int32_t> steps = levels(0);
  std::vector<std::int32_t> badStars = stars;
  // Error texts count levels from one, so index 57 is reported as level 58.
  badStars[57] = 4;
  std::vector<std::int32_t> badSteps = steps;
  badSteps[0] = -2;
  // Each reason is a fragment of the expected message, so a file refused for some other fault
  // still fails its case. raw() does not raise the field count, so the cases that append a whole
  // extra field also claim five. Without that claim the extra bytes would be reported as
  // unexpected, as with "junk".
  const Case cases[] = {
      {"count says 749, 750 follow", ForgedSave().array("levelBestSteps2", levels(0), 749).bytes(),
       "749 entries"},
      {"short steps array",
       ForgedSave()
           .array("levelBestSteps2", std::vector<std::int32_t>(749, 0))
           .array("levelStars2", stars)
           .scalar("coins", 1)
           .scalar("israte", 0)
           .bytes(),
       "749 entries, expected 750"},
      {"long stars array",
       ForgedSave()
           .array("levelBestSteps2", steps)
           .array("levelStars2", std::vector<std::int32_t>(751, -1))
           .scalar("coins", 1)
           .scalar("israte", 0)
           .bytes(),
       "751 entries"},
      {"missing israte",
       ForgedSave().array("levelBestSteps2", steps).array("levelStars2", stars).scalar("coins", 1).bytes(),
       "'israte' is missing"},
      {"coins twice", ForgedSave().record(d).scalar("coins", 99).bytes(), "'coins' appears twice"},
      {"coins as an array",
       ForgedSave()
           .array("levelBestSteps2", steps)
           .array("levelStars2", stars)
           .array("coins", {1})
           .scalar("israte", 0)
           .bytes(),
       "'coins' has type 2"},
      {"four stars",
       ForgedSave()
           .array("levelBestSteps2", steps)
           .array("levelStars2", badStars)
           .scalar("coins", 1)
           .scalar("israte", 0)
           .bytes(),
       "level 58 the value 4"},
      {"steps below -1",
       ForgedSave()
           .array("levelBestSteps2", badSteps)
           .array("levelStars2", stars)
           .scalar("coins", 1)
           .scalar("israte", 0)
           .bytes(),
       "level 1 the value -2"},
      {"newer version", ForgedSave(2).record(d).bytes(), "version 2"},
      {"version 0", ForgedSave(0).record(d).bytes(), "version 0"},
      {"more fields claimed than present", ForgedSave().record(d).claimFields(5).bytes(),
       "runs past the end"},
      {"fewer fields claimed than present", ForgedSave().record(d).claimFields(3).bytes(),
       "unexpected bytes"},
      {"bytes after the fields", ForgedSave().record(d).raw("junk").bytes(), "unexpected bytes"},
      {"unknown field type", ForgedSave().record(d).raw(std::string("\x03zzz\x07", 5)).claimFields(5).bytes(),
       "unknown type 7"},
      {"huge unknown array",
       ForgedSave().record(d).raw(std::string("\x01q\x02\xff\xff\xff\xff", 7)).claimFields(5).bytes(),
       "'q' runs past the end"},
  };
  for (const Case& c : cases) {
    const auto decoded = ChallengeDataCodec::decode(c.bytes);
    // EXPECT rather than ASSERT lets the remaining cases run after one fails.
    EXPECT_FALSE(decoded.record.has_value()) << c.what;
    EXPECT_NE(decoded.error.find(c.reason), std::string::npos)
        << c.what << ": got \"" << decoded.error << "\"";
  }
}

TEST(ChallengeDataCodec, UnknownFieldsAreSkippedAndFieldOrderIsFree) {
  const ChallengeData d = numberedRecord(9);
  // The known fields come in a different order from the writer's, with unknown ones between them.
  // The decoder must step over exactly 16 bytes of futureArray's count and entries, and 4 of
  // futureFlag's value, or it would misread the next field.
  const std::string b = ForgedSave()
                            .scalar("israte", d.israte)
                            .array("futureArray", {1, 2, 3})
                            .array("levelStars2", {d.levelStars2.begin(), d.levelStars2.end()})
                            .scalar("futureFlag", 1)
                            .scalar("coins", d.coins)
                            .array("levelBestSteps2", {d.levelBestSteps2.begin(), d.levelBestSteps2.end()})
                            .bytes();
  const auto decoded = ChallengeDataCodec::decode(b);
  ASSERT_TRUE(decoded.record.has_value()) << decoded.error;
  EXPECT_EQ(*decoded.record, d);
}

}  // namespace
}  // namespace quillon
