// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TSvgImage: shows an SVG picture scaled to fit the widget, its aspect ratio
// kept, drawn as vectors so that it stays sharp at any screen scale.

#include <QString>
#include <QWidget>

class QSvgRenderer;

namespace tallivo {

class TSvgImage : public QWidget {
  Q_OBJECT
  // Resource path of the picture, e.g. ":/icons/question.svg".
  Q_PROPERTY(QString source READ Source WRITE SetSource)
  // When true, mouse events go to the widget underneath (a picture on a
  // button must not swallow the button's clicks).
  Q_PROPERTY(bool mouseTransparent READ MouseTransparent WRITE SetMouseTransparent)

 public:
  explicit TSvgImage(QWidget* Parent = nullptr);

  QString Source() const { return FSource; }
  void SetSource(const QString& Path);
  bool MouseTransparent() const;
  void SetMouseTransparent(bool Value);
  // True once a picture has been loaded and can be drawn.
  bool HasPicture() const;

 protected:
  void paintEvent(QPaintEvent* Event) override;

 private:
  QString FSource;
  QSvgRenderer* FRenderer = nullptr;
};

}  // namespace tallivo
