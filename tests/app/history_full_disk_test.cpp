// SPDX-License-Identifier: MIT
// -history when the record's disk fills up under a stream of agent messages: a real tmpfs of
// a few hundred kB, mounted for the test (skipped where mounting is not permitted).
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <QLineEdit>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/control_ids.h"
#include "app/grid/msflexgrid1.h"
#include "board/agent_columns.h"
#include "history/history_test_store.h"
#include "history/sqlite_history_store.h"
#include "settings/debug_log.h"
#include "window_fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFullDiskWaitMs = 20000;
constexpr int kFullDiskAgents = 40;
const char* const kFullDiskModes[] = {"ACD", "ACWIB", "READY", "AUX", "OTHER"};

// A tmpfs mounted at `at` for the life of the object; unmounted again, also when a check fails.
class SmallTmpfs {
  public:
    SmallTmpfs(fs::path at, const char* size) : at_(std::move(at)) {
        fs::create_directory(at_);
        const std::string options = std::string("size=") + size;
        mounted_ = ::mount("tmpfs", at_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC,
                           options.c_str()) == 0;
        if (!mounted_) why_ = std::strerror(errno);
    }
    ~SmallTmpfs() {
        // Lazily if something still holds a file there, so that nothing stays mounted.
        if (mounted_ && ::umount(at_.c_str()) != 0) ::umount2(at_.c_str(), MNT_DETACH);
    }
    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& why() const { return why_; }
    const fs::path& path() const { return at_; }

  private:
    fs::path at_;
    bool mounted_ = false;
    std::string why_;
};

uintmax_t bytesOnDisk(const fs::path& folder) {
    uintmax_t bytes = 0;
    for (const fs::directory_entry& file : fs::directory_iterator(folder)) {
        std::error_code gone;  // the journal may be removed between listing and sizing
        const uintmax_t size = file.file_size(gone);
        if (!gone) bytes += size;
    }
    return bytes;
}

class HistoryOnAFullDisk : public WindowTest {
  protected:
    static void receive(CBrevixDlg& window, const std::string& body) {
        char* block = new char[body.size() + 1];
        std::memcpy(block, body.c_str(), body.size() + 1);
        window.core().handOver(block, 1003);
    }
    // Every agent once, in the round's mode and with the round in its queues: long enough
    // lines that the record grows by pages each round.
    static void sendRound(CBrevixDlg& window, int round) {
        for (int agent = 0; agent < kFullDiskAgents; ++agent) {
            receive(window, "1008," + std::to_string(7000 + agent) + ",Agent number " +
                                std::to_string(agent) + "," + kFullDiskModes[round % 5] + "," +
                                std::to_string(2000 + agent) +
                                ",0,0,IDLE,Sales;Support;Billing;Round" + std::to_string(round));
        }
    }
    static QString statusLine(const CBrevixDlg& window) {
        return findControl<QLineEdit>(window, kIdStatusLine)->text();
    }
    std::string debugLog() const {
        char name[32];
        DebugLog::fileName(clock.localNow(), name);
        return workDir.read(name);
    }
};

TEST_F(HistoryOnAFullDisk, TheBoardRunsOnWithoutARecordSaysSoAndLeavesASoundFile) {
    SmallTmpfs disk(workDir.path() / "small", "256k");
    if (!disk.mounted()) GTEST_SKIP() << "a tmpfs cannot be mounted here: " << disk.why();
    // Only the record is on the small disk (SQLite follows the link, its journal too): the
    // debug log stays where there is room to say what happened.
    fs::create_symlink(disk.path() / kHistoryFileName, workDir.path() / kHistoryFileName);
    const char* const full = "History off: the record cannot be written (database or disk is full)";
    int round = 0;
    {
        auto window = makeWindow({"-history", "-debug"});
        receive(*window, "1003,ok");
        // Round after round, each taken by the writer before the next, until the disk is full.
        for (; round < 400 && statusLine(*window).startsWith("Registration"); ++round) {
            const uintmax_t before = bytesOnDisk(disk.path());
            sendRound(*window, round);
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    return bytesOnDisk(disk.path()) > before ||
                           statusLine(*window) != "Registration to server succeeded";
                },
                kFullDiskWaitMs))
                << "round " << round;
        }
        ASSERT_EQ(statusLine(*window).toStdString(), full) << "after " << round << " rounds";
        EXPECT_GT(round, 5);                // the record took some rounds before the disk was full
        EXPECT_TRUE(modals.shown.empty());  // no box
        EXPECT_NE(debugLog().find(full), std::string::npos);

        // The board goes on: every message shows, the last one of each agent on its row.
        sendRound(*window, round);
        const QAbstractItemModel& rows = *findControl<CMsflexgrid1>(*window, kIdGrid)->model();
        ASSERT_EQ(rows.rowCount(), kFullDiskAgents);
        for (int row = 0; row < rows.rowCount(); ++row) {
            EXPECT_EQ(rows.index(row, kColumnMode).data().toString(), kFullDiskModes[round % 5]);
            EXPECT_EQ(rows.index(row, kColumnQueues).data().toString(),
                      QString("Sales;Support;Billing;Round%1").arg(round));
        }
        EXPECT_EQ(statusLine(*window).toStdString(), full);
    }

    // What the board left on the full disk, looked at elsewhere, is a sound file with the
    // rounds written before the disk was full.
    const fs::path copy = workDir.path() / "copy";
    fs::create_directory(copy);
    for (const char* suffix : {"", "-wal"}) {
        const fs::path file = disk.path() / (std::string(kHistoryFileName) + suffix);
        if (fs::exists(file)) fs::copy_file(file, copy / file.filename());
    }
    RecordFileLook look((copy / kHistoryFileName).string());
    EXPECT_EQ(look.text("PRAGMA integrity_check"), "ok");
    const int64_t kept = look.number("SELECT count(*) FROM agent_change");
    EXPECT_GE(kept, kFullDiskAgents * 5);
    EXPECT_LT(kept, round * kFullDiskAgents);
}

}  // namespace
