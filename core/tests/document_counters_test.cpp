/*
 * Checks that NextNumber turns a stored counter into an eight-digit document number and advances
 * the file only when asked to. The fixture writes and reads number.dat as raw bytes, so the layout
 * is tested apart from the code that uses it. The single-process tests hold the update lock
 * throughout; the last one has several processes take it for each draw and send their numbers
 * through a pipe.
 */
#include "core/document_counters.h"

#include <unistd.h>

#include <algorithm>
#include <vector>

#include "core/update_lock.h"
#include "data_folder_fixture.h"
#include "testing/child_process.h"

using core::NextNumber;

namespace {

class DocumentCounterTest : public core_tests::DataFolderTest {
  protected:
    // number.dat holding `values` as records 1, 2, ...
    void WriteCounters(const std::vector<std::int32_t>& values) {
        // Each record is four bytes, lowest first. The unsigned cast makes a negative value shift
        // as its bit pattern: -5 is stored as FB FF FF FF.
        std::string bytes;
        for (std::int32_t v : values)
            for (int i = 0; i < 4; ++i)
                bytes.push_back(static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF));
        folder.writeFile("number.dat", bytes);
    }
    std::string StoredBytes(int counter) {
        // Counters are numbered from 1, so counter 8 starts at byte 28.
        return folder.readFile("number.dat").substr(size_t(counter - 1) * 4, 4);
    }
};

std::string LittleEndian(std::uint32_t v) {
    return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF), static_cast<char>(v >> 16 & 0xFF),
            static_cast<char>(v >> 24 & 0xFF)};
}

TEST_F(DocumentCounterTest, NextNumberAddsOneAndStoresItOnlyWhenTaken) {
    core::UpdateLockHold update; // the steps of a save, within its update
    // A next number outside 1 to 99999999 restarts at 1: both 99999999 + 1 and -5 + 1 give
    // 00000001.
    struct Case {
        std::int32_t stored;
        int take;
        const char* number;
        std::int32_t storedAfter;
    } cases[] = {
        {41, 1, "00000042", 42},      {41, 0, "00000042", 41},       {99999998, 1, "99999999", 99999999},
        {99999999, 1, "00000001", 1}, {123456789, 1, "00000001", 1}, {-5, 1, "00000001", 1},
        {0, 1, "00000001", 1},
    };
    for (const auto& c : cases) {
        WriteCounters({7, 7, 7, 7, 7, 7, 7, c.stored});
        EXPECT_EQ(NextNumber(8, c.take), c.number) << c.stored << " take " << c.take;
        EXPECT_EQ(StoredBytes(8), LittleEndian(static_cast<std::uint32_t>(c.storedAfter))) << c.stored;
        EXPECT_EQ(StoredBytes(7), LittleEndian(7)) << "a neighbour changed";
        EXPECT_FALSE(core::IsFileOpen(3));
    }
}

TEST_F(DocumentCounterTest, ACounterWithoutARecordStartsAtOne) {
    core::UpdateLockHold update; // the steps of a save, within its update
    EXPECT_EQ(NextNumber(12, 0), "00000001");
    EXPECT_EQ(NextNumber(12, 1), "00000001");
    EXPECT_EQ(NextNumber(12, 1), "00000002");
    // Records 1 to 11 are filled with zeros, 11 * 4 = 44 bytes, ahead of record 12.
    EXPECT_EQ(folder.readFile("number.dat"), std::string(44, '\0') + LittleEndian(2));
}

// Drawing under the update lock never gives a number twice, whatever the number of workstations.
TEST_F(DocumentCounterTest, DrawsOfManyWorkstationsUnderTheLockAreDistinctAndContiguous) {
    constexpr int kProcesses = 8;
    constexpr int kDraws = 200;
    int numbers[2];
    ASSERT_EQ(::pipe(numbers), 0);
    table_tests::Signal start;
    std::vector<std::unique_ptr<table_tests::Child>> children;
    for (int p = 0; p < kProcesses; ++p) {
        children.push_back(std::make_unique<table_tests::Child>([&] {
            start.waitFor();
            for (int i = 0; i < kDraws; ++i) {
                // The lock spans the read and the store of one draw; without it two processes
                // could read the same counter.
                core::LockUpdates();
                std::string n = NextNumber(1, 1);
                core::CloseFile(core::kUpdateLockFile);
                if (n.size() != 8 || ::write(numbers[1], n.data(), n.size()) != 8) return 1;
            }
            return 0;
        }));
    }
    ::close(numbers[1]);
    for (int p = 0; p < kProcesses; ++p)
        start.raise();
    // The children finish before anything is read, so the pipe must hold all 8 * 200 * 8 = 12800
    // bytes; many more draws could block the writers and hang the test here.
    for (auto& child : children)
        EXPECT_EQ(child->wait(), 0);

    std::vector<int> drawn;
    char buf[8];
    while (::read(numbers[0], buf, 8) == 8)
        drawn.push_back(std::stoi(std::string(buf, 8)));
    ::close(numbers[0]);
    ASSERT_EQ(drawn.size(), size_t(kProcesses * kDraws));
    // A number is sent after its lock is released, so the numbers may arrive out of order.
    std::sort(drawn.begin(), drawn.end());
    for (size_t i = 0; i < drawn.size(); ++i)
        ASSERT_EQ(drawn[i], int(i) + 1);
    EXPECT_EQ(StoredBytes(1), LittleEndian(kProcesses * kDraws));
}

} // namespace
