#pragma once
// The checksum of a backup file of format 2 and later: the digest of the
// file's bytes, that is of the whole SQLite database it is, kept in a trailer
// of kTrailerBytes after the database's last page (kTrailerMark, then the 32
// bytes of the digest). SQLite reads the database up to the page count of its
// header and never looks at the trailer. Any byte changed anywhere in the
// file, the trailer's included, makes the digest disagree.
//
// The digest is SHA-256 of the SHA-256 digests of the file's pieces of
// kPieceBytes (the last one shorter) in their order, so that the pieces can be
// hashed on several threads at once while the calling thread reads them (and,
// for a restore, writes them to their new place): the hash costs little
// beyond the copy. Used only inside the backup format.

#include <QByteArray>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

struct sqlite3_file;

namespace BackupFormat::detail {

inline constexpr qint64 kTrailerBytes = 40;
inline constexpr char kTrailerMark[] = "TARNSUM2"; // 8 bytes, no terminator written

// The digest of pieces handed over in order, each piece hashed on one of a
// few threads of its own.
class PieceHasher {
public:
    static constexpr qsizetype kPieceBytes = 8 << 20;

    PieceHasher();
    ~PieceHasher();
    PieceHasher(const PieceHasher &) = delete;
    PieceHasher &operator=(const PieceHasher &) = delete;

    // A buffer of kPieceBytes to fill; waits while every buffer is being hashed.
    char *take();
    // Hands the buffer back with its first `n` bytes, the next piece (only
    // the last piece may be shorter than kPieceBytes). The buffer may still
    // be read by the caller until it takes the next one.
    void give(char *buffer, qsizetype n);
    // The 32 bytes of the digest of everything given; ends the threads.
    QByteArray digest();

private:
    struct Piece {
        int index;
        char *buffer;
        qsizetype size;
    };
    void work();
    void stop();

    std::vector<std::unique_ptr<char[]>> m_buffers;
    std::vector<char *> m_free;
    std::deque<Piece> m_queue;
    std::vector<QByteArray> m_digests; // of each piece, by its index
    int m_given = 0;
    bool m_closing = false;
    bool m_failed = false;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::thread> m_threads;
};

// Hashes bytes [0, length) of the open file `fd`. With `copyTo` (an open
// file) every piece is also written there, from offset 0. `progress` is told
// of the bytes done and may throw to stop. Raises BackupError when a read or
// write fails.
QByteArray hashFile(int fd, qint64 length, int copyTo = -1, const std::function<void(qint64 done)> &progress = {});

// Puts a finished backup file on the disk with its trailer: the file is
// hashed while its pages are flushed, the trailer appended, and the file
// flushed again.
void sealFile(const QString &path);

// The digest the trailer of the file at `path` carries, when the file is its
// database of `databaseBytes` followed by a trailer; otherwise empty.
QByteArray trailerDigest(const QString &path, qint64 databaseBytes);

// The digest of bytes [0, length) of the file at `path`; empty when it
// cannot be read or `stop` was set meanwhile.
QByteArray fileDigest(const QString &path, qint64 length, const std::atomic<bool> *stop = nullptr);

// Copies bytes [0, length) of the file at `from` into the empty file `to`
// and returns their digest, computed while they are copied. `progress` as
// for hashFile. Raises BackupError when a read or write fails.
QByteArray copyAndHash(const QString &from, qint64 length, const QString &to, const std::function<void(qint64 done)> &progress);

// Copies bytes [0, length) of a database file into the empty file `to`,
// reading them through the database engine's own handle of that file
// (`from`, what SQLITE_FCNTL_FILE_POINTER gives). The database file itself is
// never opened here: closing any descriptor of a file drops every POSIX lock
// the process holds on it, the engine's included, and another process could
// then fold the log into the file and delete it under the connections of
// this one. `progress` as for hashFile.
void copyDatabaseFile(sqlite3_file *from, qint64 length, const QString &to, const std::function<void(qint64 done)> &progress);

} // namespace BackupFormat::detail
