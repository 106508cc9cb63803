#include "tax/Jose.h"

#include "app/RuntimeLibrary.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <memory>

namespace Jose {

namespace {

// libcrypto is opened at the first packet signed or key checked, not at the program's start.
#define CRYPTO_FUNCTIONS(F) \
    F(BIO_free) F(BIO_new_mem_buf) F(EVP_CIPHER_CTX_ctrl) F(EVP_CIPHER_CTX_free) F(EVP_CIPHER_CTX_new) \
    F(EVP_DigestSign) F(EVP_DigestSignInit) F(EVP_EncryptFinal_ex) F(EVP_EncryptInit_ex) F(EVP_EncryptUpdate) \
    F(EVP_MD_CTX_free) F(EVP_MD_CTX_new) F(EVP_PKEY_CTX_free) F(EVP_PKEY_CTX_new) \
    F(EVP_PKEY_CTX_set_rsa_mgf1_md) F(EVP_PKEY_CTX_set_rsa_oaep_md) F(EVP_PKEY_CTX_set_rsa_padding) \
    F(EVP_PKEY_encrypt) F(EVP_PKEY_encrypt_init) F(EVP_PKEY_free) F(EVP_PKEY_get_base_id) F(EVP_aes_256_gcm) \
    F(EVP_sha256) F(PEM_read_bio_PUBKEY) F(PEM_read_bio_PrivateKey) F(PEM_read_bio_X509) F(RAND_bytes) \
    F(X509_check_private_key) F(X509_free) F(d2i_PUBKEY) F(i2d_X509)
KV_RUNTIME_TABLE(CryptoLibrary, CRYPTO_FUNCTIONS)

const CryptoLibrary *cryptoLibrary(QString *error)
{
    return RuntimeLibrary::functions<CryptoLibrary>(QStringLiteral(KV_CRYPTO_FILE),
                                                    QStringLiteral("بخش امضا و رمزگذاری"), error);
}

// For the helpers below, called once a public function has found the library open.
const CryptoLibrary &ssl()
{
    QString unused;
    return *cryptoLibrary(&unused);
}

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Certificate = std::unique_ptr<X509, decltype(&X509_free)>;
using Bio = std::unique_ptr<BIO, decltype(&BIO_free)>;

Bio memory(const QByteArray &bytes)
{
    return Bio(ssl().BIO_new_mem_buf(bytes.constData(), int(bytes.size())), ssl().BIO_free);
}

Key privateKey(const QByteArray &pem)
{
    Bio bio = memory(pem);
    return Key(bio ? ssl().PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr, ssl().EVP_PKEY_free);
}

Certificate certificate(const QByteArray &pem)
{
    Bio bio = memory(pem);
    return Certificate(bio ? ssl().PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr) : nullptr, ssl().X509_free);
}

Key publicKey(const QByteArray &given)
{
    if (given.contains("-----BEGIN")) {
        Bio bio = memory(given);
        return Key(bio ? ssl().PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr) : nullptr, ssl().EVP_PKEY_free);
    }
    const QByteArray der = QByteArray::fromBase64(given.trimmed());
    const unsigned char *p = reinterpret_cast<const unsigned char *>(der.constData());
    return Key(ssl().d2i_PUBKEY(nullptr, &p, long(der.size())), ssl().EVP_PKEY_free);
}

bool isRsa(const EVP_PKEY *key)
{
    return key && ssl().EVP_PKEY_get_base_id(key) == EVP_PKEY_RSA;
}

QByteArray compactJson(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

const QString BadCredentials = QStringLiteral("کلید خصوصی یا گواهی امضا خوانده نشد یا با هم جور نیستند.");

} // namespace

QByteArray base64Url(const QByteArray &bytes)
{
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

QString checkCredentials(const Credentials &credentials)
{
    QString missing;
    if (!cryptoLibrary(&missing))
        return missing;
    const Key key = privateKey(credentials.keyPem);
    const Certificate cert = certificate(credentials.certificatePem);
    if (!isRsa(key.get()))
        return QStringLiteral("فایل کلید خصوصی یک کلید RSA نیست.");
    if (!cert)
        return QStringLiteral("فایل گواهی امضا یک گواهی نیست.");
    if (ssl().X509_check_private_key(cert.get(), key.get()) != 1)
        return QStringLiteral("کلید خصوصی با گواهی امضا جور نیست.");
    return QString();
}

QByteArray sign(const QByteArray &payload, const Credentials &credentials, const QDateTime &signingTime,
                QString *error)
{
    if (!cryptoLibrary(error))
        return {};
    const Key key = privateKey(credentials.keyPem);
    const Certificate cert = certificate(credentials.certificatePem);
    if (!isRsa(key.get()) || !cert || ssl().X509_check_private_key(cert.get(), key.get()) != 1) {
        *error = BadCredentials;
        return {};
    }
    const int derSize = ssl().i2d_X509(cert.get(), nullptr);
    QByteArray der(derSize, Qt::Uninitialized);
    unsigned char *out = reinterpret_cast<unsigned char *>(der.data());
    ssl().i2d_X509(cert.get(), &out);

    const QJsonObject header{
        {QStringLiteral("alg"), QStringLiteral("RS256")},
        {QStringLiteral("typ"), QStringLiteral("jose")},
        {QStringLiteral("cty"), QStringLiteral("text/plain")},
        {QStringLiteral("x5c"), QJsonArray{QString::fromLatin1(der.toBase64())}},
        {QStringLiteral("sigT"), signingTime.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ"))},
        {QStringLiteral("crit"), QJsonArray{QStringLiteral("sigT")}},
    };
    const QByteArray input = base64Url(compactJson(header)) + '.' + base64Url(payload);

    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(ssl().EVP_MD_CTX_new(), ssl().EVP_MD_CTX_free);
    size_t length = 0;
    if (!ctx || ssl().EVP_DigestSignInit(ctx.get(), nullptr, ssl().EVP_sha256(), nullptr, key.get()) != 1 ||
        ssl().EVP_DigestSign(ctx.get(), nullptr, &length,
                       reinterpret_cast<const unsigned char *>(input.constData()),
                       size_t(input.size())) != 1) {
        *error = BadCredentials;
        return {};
    }
    QByteArray signature(int(length), Qt::Uninitialized);
    if (ssl().EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char *>(signature.data()), &length,
                       reinterpret_cast<const unsigned char *>(input.constData()),
                       size_t(input.size())) != 1) {
        *error = BadCredentials;
        return {};
    }
    signature.truncate(int(length));
    return input + '.' + base64Url(signature);
}

QByteArray encrypt(const QByteArray &plaintext, const QByteArray &recipientKey, const QString &keyId,
                   QString *error)
{
    if (!cryptoLibrary(error))
        return {};
    const QString badKey = QStringLiteral("کلید عمومی سامانه مودیان خوانده نشد.");
    const Key key = publicKey(recipientKey);
    if (!isRsa(key.get())) {
        *error = badKey;
        return {};
    }
    QByteArray contentKey(32, Qt::Uninitialized);
    QByteArray iv(12, Qt::Uninitialized);
    if (ssl().RAND_bytes(reinterpret_cast<unsigned char *>(contentKey.data()), 32) != 1 ||
        ssl().RAND_bytes(reinterpret_cast<unsigned char *>(iv.data()), 12) != 1) {
        *error = QStringLiteral("عدد تصادفی برای رمزگذاری ساخته نشد.");
        return {};
    }

    // The content key, wrapped with RSA-OAEP over SHA-256 (MGF1 with SHA-256 too).
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> wrap(ssl().EVP_PKEY_CTX_new(key.get(), nullptr),
                                                                     ssl().EVP_PKEY_CTX_free);
    size_t wrappedLength = 0;
    const auto *cek = reinterpret_cast<const unsigned char *>(contentKey.constData());
    if (!wrap || ssl().EVP_PKEY_encrypt_init(wrap.get()) != 1 ||
        ssl().EVP_PKEY_CTX_set_rsa_padding(wrap.get(), RSA_PKCS1_OAEP_PADDING) != 1 ||
        ssl().EVP_PKEY_CTX_set_rsa_oaep_md(wrap.get(), ssl().EVP_sha256()) != 1 ||
        ssl().EVP_PKEY_CTX_set_rsa_mgf1_md(wrap.get(), ssl().EVP_sha256()) != 1 ||
        ssl().EVP_PKEY_encrypt(wrap.get(), nullptr, &wrappedLength, cek, 32) != 1) {
        *error = badKey;
        return {};
    }
    QByteArray wrapped(int(wrappedLength), Qt::Uninitialized);
    if (ssl().EVP_PKEY_encrypt(wrap.get(), reinterpret_cast<unsigned char *>(wrapped.data()), &wrappedLength, cek,
                         32) != 1) {
        *error = badKey;
        return {};
    }
    wrapped.truncate(int(wrappedLength));

    const QByteArray header =
        base64Url(compactJson(QJsonObject{{QStringLiteral("alg"), QStringLiteral("RSA-OAEP-256")},
                                          {QStringLiteral("enc"), QStringLiteral("A256GCM")},
                                          {QStringLiteral("kid"), keyId}}));
    // AES-256-GCM with the protected header's text as additional authenticated data.
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> gcm(ssl().EVP_CIPHER_CTX_new(),
                                                                        ssl().EVP_CIPHER_CTX_free);
    QByteArray cipher(plaintext.size() + 16, Qt::Uninitialized);
    QByteArray tag(16, Qt::Uninitialized);
    int length = 0;
    int total = 0;
    const bool encrypted =
        gcm && ssl().EVP_EncryptInit_ex(gcm.get(), ssl().EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
        ssl().EVP_CIPHER_CTX_ctrl(gcm.get(), EVP_CTRL_GCM_SET_IVLEN, 12, nullptr) == 1 &&
        ssl().EVP_EncryptInit_ex(gcm.get(), nullptr, nullptr, cek,
                           reinterpret_cast<const unsigned char *>(iv.constData())) == 1 &&
        ssl().EVP_EncryptUpdate(gcm.get(), nullptr, &length,
                          reinterpret_cast<const unsigned char *>(header.constData()),
                          int(header.size())) == 1 &&
        ssl().EVP_EncryptUpdate(gcm.get(), reinterpret_cast<unsigned char *>(cipher.data()), &length,
                          reinterpret_cast<const unsigned char *>(plaintext.constData()),
                          int(plaintext.size())) == 1 &&
        (total = length,
         ssl().EVP_EncryptFinal_ex(gcm.get(), reinterpret_cast<unsigned char *>(cipher.data()) + total, &length) ==
             1) &&
        ssl().EVP_CIPHER_CTX_ctrl(gcm.get(), EVP_CTRL_GCM_GET_TAG, 16, tag.data()) == 1;
    if (!encrypted) {
        *error = QStringLiteral("رمزگذاری بسته انجام نشد.");
        return {};
    }
    cipher.truncate(total + length);
    return header + '.' + base64Url(wrapped) + '.' + base64Url(iv) + '.' + base64Url(cipher) + '.' +
           base64Url(tag);
}

} // namespace Jose
