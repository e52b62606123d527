// Files from outside are read only when they are regular files within their cap: a FIFO, a
// device behind a symlink or a huge file is refused at once, without reading it or mapping it.
#include "platform/bounded_read.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "../frontend/run_binary.h"

namespace {

namespace fs = std::filesystem;
using platform::ReadStatus;

TEST(BoundedRead, OnlyARegularFileWithinItsCapIsRead) {
    testing_support::TempDir dir;
    const std::string d = dir.path();
    std::ofstream(d + "/small") << "12345";
    std::ofstream(d + "/six") << "123456";
    std::ofstream(d + "/huge");
    fs::resize_file(d + "/huge", std::uintmax_t{1} << 30);  // sparse: no disk is used
    ASSERT_EQ(::mkfifo((d + "/fifo").c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", d + "/zero");
    fs::create_symlink(d + "/small", d + "/link");
    fs::create_directory(d + "/folder");
    const struct Case {
        const char* name;
        ReadStatus status;
        const char* text;  // the text read, or a part of the error
    } cases[] = {
        {"small", ReadStatus::Ok, "12345"},
        {"link", ReadStatus::Ok, "12345"},  // a symlink to a regular file is that file
        {"six", ReadStatus::Failed, "is 6 bytes, more than the 5 it may have"},
        {"huge", ReadStatus::Failed, "is 1073741824 bytes, more than the 5 it may have"},
        {"fifo", ReadStatus::Failed, "is not a regular file"},
        {"zero", ReadStatus::Failed, "is not a regular file"},
        {"folder", ReadStatus::Failed, "is not a regular file"},
        {"missing", ReadStatus::Missing, "cannot open"},
    };
    for (const auto& c : cases) {
        auto r = platform::readBounded(d + "/" + c.name, 5);
        EXPECT_EQ(r.status, c.status) << c.name << ": " << r.error;
        if (c.status == ReadStatus::Ok) {
            EXPECT_EQ(r.text, c.text) << c.name;
        } else {
            EXPECT_TRUE(r.text.empty()) << c.name;
            EXPECT_NE(r.error.find(c.text), std::string::npos) << c.name << ": " << r.error;
            EXPECT_NE(r.error.find(d + "/" + c.name), std::string::npos) << r.error;
        }
        // A file read in place (the fonts) is checked the same way.
        platform::MappedFile m;
        EXPECT_EQ(m.open(d + "/" + c.name, 5), c.status == ReadStatus::Ok) << c.name;
        EXPECT_EQ(std::string(m.data(), m.size()), c.status == ReadStatus::Ok ? c.text : "");
        if (c.status != ReadStatus::Ok) {
            EXPECT_EQ(m.error(), r.error) << c.name;
        }
    }
}

}  // namespace
