#pragma once
// Seeds of the shapes that make an XML parser slow or large: one element of many attributes,
// deep nesting, long text and many repeated elements, each just within and just beyond the
// side files' limits.

#include "side_xml_shape.h"

#include <QByteArray>

#include <vector>

// Documents around `element` (an element name such as "trkpt" or "segment").
inline std::vector<QByteArray> xml_shape_seeds(const QByteArray &element)
{
    std::vector<QByteArray> seeds;
    const QByteArray head = "<?xml version=\"1.0\"?>\n<root>";
    const QByteArray tail = "</root>\n";
    for (int extra : {0, 1}) {
        QByteArray attributes;
        for (int k = 0; k < kMaxSideXmlAttributes + extra; ++k)
            attributes += " a" + QByteArray::number(k) + "=\"" + QByteArray::number(k) + "\"";
        seeds.push_back(head + "<" + element + attributes + "/>" + tail);
        seeds.push_back(head + QByteArray("<e>").repeated(kMaxSideXmlDepth - 1 + extra)
                        + QByteArray("</e>").repeated(kMaxSideXmlDepth - 1 + extra) + tail);
        seeds.push_back(head + "<" + element + ">" + QByteArray(int(kMaxSideXmlTextRun) + extra - 1, 't') + "</"
                        + element + ">" + tail);
        seeds.push_back(head + "<" + element + " v=\"" + QByteArray(int(kMaxSideXmlTextRun) + extra, 'v') + "\"/>"
                        + tail);
        seeds.push_back(head + ("<" + element + "/>").repeated(int(kMaxSideXmlMarkup) - 1 + extra) + tail);
    }
    // Unclosed nesting without end, and markup forms the scan has to step over.
    seeds.push_back(head + QByteArray("<e>").repeated(100000));
    seeds.push_back(head + "<!-- a > b -- --><![CDATA[<" + element + " a=\"1\">]]]]><?pi a=\"?\" ?>" + "<"
                    + element + " a='>' b=\"'\"/>" + tail);
    seeds.push_back("<!DOCTYPE root [<!ELEMENT root ANY><!ATTLIST root a CDATA \"]>\">]>" + head + tail);
    return seeds;
}
