#include "stored_password.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QList>
#include <QPasswordDigestor>
#include <QRandomGenerator>

namespace core {
namespace {

// The login tries every line of user.txt in turn, each with its own salt: this cost keeps a login
// over 50 users well under a second while making each guess against a stolen file expensive.
constexpr int kRounds = 3000;
// A stored form names its own cost, so the cost can rise later without losing existing users;
// a damaged or hostile file must not stall the login.
constexpr int kMostRounds = 1'000'000;
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;
constexpr char kScheme[] = "pbkdf2-sha256";
constexpr char kSeparator = '$';

QByteArray Derive(std::string_view password, const QByteArray& salt, int rounds) {
    const QByteArray data(password.data(), static_cast<qsizetype>(password.size()));
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, data, salt, rounds, kKeyBytes);
}

std::string Base64(const QByteArray& bytes) {
    return bytes.toBase64().toStdString();
}

bool EqualInConstantTime(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size()) return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

} // namespace

std::string MakeStoredPassword(std::string_view password) {
    quint32 words[kSaltBytes / 4];
    QRandomGenerator::system()->fillRange(words);
    const QByteArray salt(reinterpret_cast<const char*>(words), kSaltBytes);
    return std::string(kScheme) + kSeparator + std::to_string(kRounds) + kSeparator + Base64(salt) +
           kSeparator + Base64(Derive(password, salt, kRounds));
}

bool StoredPasswordMatches(std::string_view stored, std::string_view password) {
    const QList<QByteArray> parts =
        QByteArray(stored.data(), static_cast<qsizetype>(stored.size())).split(kSeparator);
    if (parts.size() != 4 || parts[0] != kScheme) return false;
    bool isNumber = false;
    const int rounds = parts[1].toInt(&isNumber);
    if (!isNumber || rounds < 1 || rounds > kMostRounds) return false;
    const auto salt = QByteArray::fromBase64Encoding(parts[2], QByteArray::AbortOnBase64DecodingErrors);
    const auto key = QByteArray::fromBase64Encoding(parts[3], QByteArray::AbortOnBase64DecodingErrors);
    if (!salt || !key || salt.decoded.isEmpty() || key.decoded.size() != kKeyBytes) return false;
    return EqualInConstantTime(Derive(password, salt.decoded, rounds), key.decoded);
}

} // namespace core
