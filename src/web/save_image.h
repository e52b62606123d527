#pragma once
// What the page keeps of the save folder between visits: the save as an image of its last
// committed state (never a file caught half-written) and the small files beside it. The page
// stores the whole set in one transaction of the browser's storage, so a kill keeps the last set
// or the one before, never a mix.
#include <string>
#include <utility>
#include <vector>

struct sqlite3;

namespace web {

class SaveImage {
public:
    using Files = std::vector<std::pair<std::string, std::string>>;  // name, bytes

    explicit SaveImage(std::string dataDir);
    ~SaveImage();
    SaveImage(const SaveImage&) = delete;
    SaveImage& operator=(const SaveImage&) = delete;

    // True when something was committed or written since the last take().
    bool changed();
    // The folder's files now, the save as one image; false with `error` set when the save
    // cannot be read just now (the next try may).
    bool take(Files& files, std::string& error);

private:
    std::string sideFiles() const;
    std::string dir_;
    sqlite3* db_ = nullptr;
    long long version_ = -1;
    std::string sides_;  // names, sizes and times of the other files at the last take
};

}  // namespace web
