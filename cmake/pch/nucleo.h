// Precompiled for every QtCore-only unit (logic libraries, the platform layer, the test
// support): the standard and QtCore headers most of them include. Nothing of Qt Gui or Qt
// Widgets here: these units must not see the windowing toolkit (checked by the layer check).
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
