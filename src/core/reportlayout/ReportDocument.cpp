#include "reportlayout/ReportDocument.h"

#include "reportlayout/ReportExpression.h"

#include <algorithm>
#include <cstring>

namespace {

// Item flags in the packed form.
constexpr quint8 ShiftedObject = 1; // the object's own rectangle moved: only the shift is kept
constexpr quint8 HasPicture = 2;
constexpr quint8 HasPageTotal = 4;

constexpr int UnpackedPages = 8;

template<typename T>
void put(QByteArray &bytes, const T &value)
{
    bytes.append(reinterpret_cast<const char *>(&value), sizeof(T));
}

template<typename T>
T take(const char *&at)
{
    T value;
    std::memcpy(&value, at, sizeof(T));
    at += sizeof(T);
    return value;
}

} // namespace

void ReportDocument::addPage(const PlacedPage &page)
{
    const QChar mark = ReportExpression::totalPagesMark();
    QByteArray raw;
    raw.reserve(int(page.items.size()) * 24);
    Packed packed;
    packed.paperSize = page.paperSize;
    packed.landscape = page.landscape;
    put(raw, qint32(page.items.size()));
    for (const PlacedItem &item : page.items) {
        // Objects and the shifts of their rectangles (a band's place on the page) repeat from page to
        // page: each is a number into a table of the document's.
        qint32 object = -1;
        if (item.object) {
            auto known = m_objectIndex.constFind(item.object);
            if (known == m_objectIndex.constEnd()) {
                known = m_objectIndex.insert(item.object, int(m_objects.size()));
                m_objects.push_back(item.object);
            }
            object = *known;
        }
        quint8 flags = 0;
        if (item.object && item.rect.size() == item.object->rect.size())
            flags |= ShiftedObject;
        if (!item.image.isNull())
            flags |= HasPicture;
        if (item.text.contains(mark))
            flags |= HasPageTotal;
        put(raw, object);
        put(raw, flags);
        if (flags & ShiftedObject) {
            const QPointF shift = item.rect.topLeft() - item.object->rect.topLeft();
            const std::pair<qreal, qreal> key(shift.x(), shift.y());
            auto known = m_shiftIndex.constFind(key);
            if (known == m_shiftIndex.constEnd()) {
                known = m_shiftIndex.insert(key, qint32(m_shifts.size()));
                m_shifts.push_back(shift);
            }
            put(raw, *known);
        } else {
            put(raw, item.rect.x());
            put(raw, item.rect.y());
            put(raw, item.rect.width());
            put(raw, item.rect.height());
        }
        const QByteArray text = item.text.toUtf8();
        put(raw, qint32(text.size()));
        raw.append(text);
        if (flags & HasPicture)
            packed.images.append(item.image);
    }
    // The quickest level: a list page's repeated numbers and names shrink to a half or less.
    packed.bytes = qCompress(raw, 1);
    packed.bytes.squeeze(); // the compressor's buffer was sized for the worst case
    m_pages.push_back(std::move(packed));
}

PlacedPage ReportDocument::page(int index) const
{
    const Packed &packed = m_pages.at(size_t(index));
    PlacedPage page;
    page.paperSize = packed.paperSize;
    page.landscape = packed.landscape;
    const QByteArray raw = qUncompress(packed.bytes);
    const char *at = raw.constData();
    const qint32 count = take<qint32>(at);
    page.items.resize(size_t(count));
    const QString total = m_pageTotal > 0 ? QString::number(m_pageTotal) : QStringLiteral("…");
    int picture = 0;
    for (PlacedItem &item : page.items) {
        const qint32 object = take<qint32>(at);
        const quint8 flags = take<quint8>(at);
        item.object = object >= 0 ? m_objects[size_t(object)] : nullptr;
        if (flags & ShiftedObject) {
            const QPointF shift = m_shifts[size_t(take<qint32>(at))];
            item.rect = item.object->rect.translated(shift);
        } else {
            const qreal x = take<qreal>(at);
            const qreal y = take<qreal>(at);
            const qreal w = take<qreal>(at);
            const qreal h = take<qreal>(at);
            item.rect = QRectF(x, y, w, h);
        }
        const qint32 length = take<qint32>(at);
        item.text = QString::fromUtf8(at, length);
        at += length;
        if (flags & HasPicture)
            item.image = packed.images.value(picture++);
        if (flags & HasPageTotal)
            item.text.replace(ReportExpression::totalPagesMark(), total);
    }
    return page;
}

void ReportDocument::setPageTotal(int total)
{
    m_pageTotal = total;
    m_unpacked.clear();
}

qint64 ReportDocument::packedBytes() const
{
    qint64 bytes = 0;
    for (const Packed &packed : m_pages)
        bytes += packed.bytes.size();
    return bytes;
}

std::vector<const PlacedItem *> ReportDocument::itemsNamed(int index, const QString &objectName) const
{
    auto known = std::find_if(m_unpacked.begin(), m_unpacked.end(), [index](const auto &p) { return p.first == index; });
    std::shared_ptr<const PlacedPage> unpacked;
    if (known != m_unpacked.end()) {
        unpacked = known->second;
    } else {
        unpacked = std::make_shared<const PlacedPage>(page(index));
        m_unpacked.emplace_back(index, unpacked);
        if (m_unpacked.size() > UnpackedPages)
            m_unpacked.erase(m_unpacked.begin());
    }
    std::vector<const PlacedItem *> found;
    for (const PlacedItem &item : unpacked->items)
        if (item.object && item.object->name == objectName)
            found.push_back(&item);
    return found;
}

QStringList ReportDocument::texts(int index) const
{
    QStringList result;
    for (const PlacedItem &item : page(index).items)
        if (item.object && item.object->kind == ReportObject::Text && !item.text.isEmpty())
            result << item.text;
    return result;
}
