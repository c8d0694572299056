// Makes one of each call the write journal stands in front of, on files in DIR (and one file
// outside it, which must stay out of the journal), with a line added to EVENTS in between.
// Usage: journal_probe DIR OUTSIDE_FILE EVENTS_FILE

#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

void put(int fd, const char* text) {
    const std::string s = text;
    if (write(fd, s.data(), s.size()) != static_cast<ssize_t>(s.size()))
        std::perror("write");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: journal_probe DIR OUTSIDE_FILE EVENTS_FILE\n");
        return 2;
    }
    const std::string dir = argv[1];
    const int events = open(argv[3], O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int folder = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    const int a = open((dir + "/a").c_str(), O_RDWR | O_CREAT, 0644);
    put(a, "hello");
    put(events, "{}\n");
    if (pwrite(a, "XY", 2, 1) != 2)
        std::perror("pwrite");
    char ab[] = "ab";
    char cd[] = "cd";
    const iovec parts[] = {{ab, 2}, {cd, 2}};
    if (writev(a, parts, 2) != 4 || pwritev(a, parts, 2, 20) != 4)
        std::perror("writev");
    if (ftruncate(a, 12) != 0 || fdatasync(a) != 0 || fsync(folder) != 0)
        std::perror("sync");
    const int copy = dup(a);
    close(a);
    put(copy, "!");
    close(copy);
    if (rename((dir + "/a").c_str(), (dir + "/b").c_str()) != 0 ||
        link((dir + "/b").c_str(), (dir + "/c").c_str()) != 0 ||
        unlink((dir + "/c").c_str()) != 0 || truncate((dir + "/b").c_str(), 11) != 0) {
        std::perror("names");
    }
    const int outside = open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0644);
    put(outside, "not journaled");
    close(outside);
    const int e = openat(folder, "e", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    put(e, "rel");
    close(e);
    close(folder);
    close(events);
    return 0;
}
