#include "utils/app_info.h"

#include "build_config.h"

QString AppInfo::version() {
    return QString::fromLatin1(BuildConfig::version);
}
