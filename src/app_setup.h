#pragma once

// What every run of the views needs, the app's and the QML tests' alike: fonts, locale,
// direction and style. Call after the application object exists, before any QML loads.
void prepareApplication();

class QQmlEngine;

// What every engine that loads the views needs, the app's and the QML tests' alike: the import
// path of the app's modules and the provider of its pictures.
void prepareEngine(QQmlEngine &engine);
