// Whole reads and writes through a pipe: more than the pipe holds goes through in pieces, and a
// read that meets the end before it has all it asked for says so.
#include "platform/fd_io.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <thread>
#include <vector>

namespace {

class Pipe : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(::pipe(fds_), 0); }
    void TearDown() override {
        for (int& fd : fds_)
            if (fd >= 0) ::close(fd);
    }
    void CloseWriter() {
        ::close(fds_[1]);
        fds_[1] = -1;
    }
    int fds_[2] = {-1, -1};
};

TEST_F(Pipe, AWriteLargerThanThePipeArrivesWholeThroughShortReads) {
    std::string sent(1 << 20, '\0');  // far more than a pipe buffers
    for (std::size_t i = 0; i < sent.size(); ++i) sent[i] = static_cast<char>(i * 31 % 251);
    std::string received;
    std::thread reader([&] {
        std::vector<char> piece(777);  // short reads of an odd size
        for (;;) {
            const ssize_t n = engine::ReadSome(fds_[0], piece.data(), piece.size());
            if (n <= 0) break;
            received.append(piece.data(), static_cast<std::size_t>(n));
        }
    });
    EXPECT_TRUE(engine::WriteAll(fds_[1], sent));
    CloseWriter();
    reader.join();
    EXPECT_EQ(received.size(), sent.size());
    EXPECT_TRUE(received == sent);
}

TEST_F(Pipe, AReadThatMeetsTheEndFirstFailsAndAWholeOneSucceeds) {
    const int value = 0x12345678;
    ASSERT_TRUE(engine::WriteAll(fds_[1], &value, sizeof value));
    ASSERT_TRUE(engine::WriteAll(fds_[1], "abc", 3));
    CloseWriter();
    int read = 0;
    EXPECT_TRUE(engine::ReadAll(fds_[0], &read, sizeof read));
    EXPECT_EQ(read, value);
    char rest[8] = {};
    EXPECT_FALSE(engine::ReadAll(fds_[0], rest, sizeof rest)) << "3 bytes left of the 8 asked for";
    EXPECT_EQ(std::string(rest, 3), "abc");
    EXPECT_EQ(engine::ReadSome(fds_[0], rest, sizeof rest), 0) << "the end";
}

TEST_F(Pipe, AWriteWithNobodyToReadFails) {
    ::close(fds_[0]);
    fds_[0] = -1;
    // Without a reader the write fails with EPIPE (SIGPIPE ignored for the test).
    auto* previous = ::signal(SIGPIPE, SIG_IGN);
    EXPECT_FALSE(engine::WriteAll(fds_[1], "x", 1));
    ::signal(SIGPIPE, previous);
}

}  // namespace
