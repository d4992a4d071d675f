import QtQuick
import QtQuick.Shapes

// A disc painted with a sweep through the rainbow and back to red: the custom-colour swatch.
Shape {
    id: disc

    layer.enabled: true
    layer.samples: 4

    ShapePath {
        strokeWidth: 0
        strokeColor: "transparent"
        fillGradient: ConicalGradient {
            centerX: disc.width / 2
            centerY: disc.height / 2
            angle: 0
            GradientStop { position: 0.0; color: "#F44336" }
            GradientStop { position: 0.2; color: "#FFEB3B" }
            GradientStop { position: 0.4; color: "#4CAF50" }
            GradientStop { position: 0.6; color: "#00BCD4" }
            GradientStop { position: 0.8; color: "#2196F3" }
            GradientStop { position: 0.9; color: "#9C27B0" }
            GradientStop { position: 1.0; color: "#F44336" }
        }
        PathAngleArc {
            centerX: disc.width / 2
            centerY: disc.height / 2
            radiusX: disc.width / 2
            radiusY: disc.height / 2
            startAngle: 0
            sweepAngle: 360
        }
    }
}
