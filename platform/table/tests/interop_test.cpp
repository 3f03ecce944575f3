// Other writers and readers of the dBASE III format: Debian's python3-dbfread and python3-dbf.
#include <cstdio>
#include <cstdlib>

#include "table_fixture.h"

using namespace table;
using table_tests::SmallRecord;

namespace {

// True only if the import succeeds: a missing interpreter or module, or a failed system call,
// gives false and the test is skipped.
bool HasPythonModule(const char* module) {
    std::string cmd = std::string("/usr/bin/python3 -c 'import ") + module + "' >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

// The script reaches the shell inside single quotes, so neither it nor a path put into it may
// contain one; its Python strings use double quotes. Error output is merged into the result, so a
// traceback makes the caller's comparison fail even though the exit status is dropped.
std::string RunPython(const std::string& script) {
    std::string cmd = "/usr/bin/python3 -W ignore -c '" + script + "' 2>&1";
    std::string out;
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        char buf[4096];
        while (size_t n = std::fread(buf, 1, sizeof buf, p))
            out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

class InteropTest : public table_tests::TableTest {};

TEST_F(InteropTest, DbfreadReadsOurTable) {
    if (!HasPythonModule("dbfread")) GTEST_SKIP() << "python3-dbfread is not installed";
    Data4* d = Open();
    Append(d, " A1    alpha       12.50 20240225");
    Append(d, " B2    beta        -3.00 20231231");
    Append(d, " C3    gamma        0.00         ");
    d4go(d, 2);
    d4delete(d);
    d4close(d);

    std::string out = RunPython("import dbfread\n"
                                "t = dbfread.DBF(\"" +
                                (folder.path() / "small.dbf").string() +
                                "\")\n"
                                "print(t.field_names)\n"
                                "for r in t: print(r[\"CODE\"], r[\"NAME\"], r[\"AMOUNT\"], r[\"DATE\"])\n"
                                "for r in t.deleted: print(\"deleted\", r[\"CODE\"])\n");
    // 12.50 comes back as the number 12.5, and the blank date as None. B2 was marked deleted, so
    // only t.deleted yields it.
    EXPECT_EQ(out, "['CODE', 'NAME', 'AMOUNT', 'DATE']\n"
                   "A1 alpha 12.5 2024-02-25\n"
                   "C3 gamma 0.0 None\n"
                   "deleted B2\n");
}

TEST_F(InteropTest, WeReadATableMadeByPythonDbf) {
    if (!HasPythonModule("dbf")) GTEST_SKIP() << "python3-dbf is not installed";
    std::string path = (folder.path() / "made.dbf").string();
    std::string out = RunPython("import dbf, datetime\n"
                                "t = dbf.Table(\"" +
                                path +
                                "\", \"CODE C(6); QTY N(5,1); WHEN D; OK L\", dbf_type=\"db3\")\n"
                                "t.open(dbf.READ_WRITE)\n"
                                "t.append((\"X1\", 2.5, datetime.date(2024, 2, 25), True))\n"
                                "t.append((\"Y2\", 10, None, False))\n"
                                "t.append((\"Z3\", 0, datetime.date(1999, 12, 31), None))\n"
                                "dbf.delete(t[1])\n"
                                "t.close()\n"
                                "print(\"made\")\n");
    ASSERT_EQ(out, "made\n");

    // The file on disk is made.dbf, so the upper-case name must still find it.
    Data4* d = Open("MADE");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d4recWidth_v(d), 1 + 6 + 5 + 8 + 1);
    std::vector<std::string> recs = Scan(d);
    ASSERT_EQ(recs.size(), 3u);
    // A blank flag, X1 padded to 6, 2.5 right-aligned in 5, the date in 8 and T in 1 make 21
    // bytes.
    EXPECT_EQ(recs[0], " X1      2.520240225T");
    // Python's t[1] counts from zero, so Y2 is the deleted record. Scan still returns it, with *
    // as its first byte.
    EXPECT_EQ(recs[1].substr(0, 7), "*Y2    ");
    // Stops after 1 + 6 + 5 + 8 = 20 bytes, leaving out the last field, which was stored as None.
    EXPECT_EQ(recs[2].substr(0, 20), " Z3      0.019991231");
    // And it takes our writes.
    Append(d, " W4      1.020240301T");
    EXPECT_EQ(d4recCount(d), 4);
}

} // namespace
