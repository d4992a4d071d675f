// The tile theme table, written at build time from the app's own theme definitions
// (corvanta-tile-table) and bundled by build.mjs.
declare module 'tile-themes' {
  /** Red, green, blue 0–255 and alpha 0–1. */
  export type Rgba = [number, number, number, number];
  export interface ThemeColor {
    from: 'fixed' | 'tile' | 'palette' | 'nextPalette';
    rgba?: Rgba;
    /** Replaces the colour's opacity. */
    alpha?: number;
  }
  export interface ThemeGradient {
    colors: ThemeColor[];
    positions: number[];
  }
  export interface ThemeShadow {
    color: ThemeColor;
    dx: number;
    dy: number;
    blur: number;
    spread: number;
  }
  export interface TileBox {
    fill: ThemeColor;
    gradient?: ThemeGradient;
    radius: number;
    border: ThemeColor;
    borderWidth: number;
    bevel?: { light: ThemeColor; shade: ThemeColor };
    shadows: ThemeShadow[];
  }
  export interface TileTheme {
    rest: TileBox;
    pressed: TileBox;
    withPicture?: TileBox;
    sheen?: ThemeGradient;
    pattern?: ThemeColor;
    glyphInk?: ThemeColor;
    content: 'glyph' | 'emoji' | 'glow';
  }
  export interface Pattern {
    period: number;
    /** Laid out from the area's bottom-left corner instead of its top-left one. */
    fromBottom?: boolean;
    lines: [number, number, number, number][];
    dots: [number, number][];
  }
  export interface ToggleFace {
    label: string;
    icon: string;
    color?: Rgba;
  }
  const table: {
    toggles: Record<string, { onUnlessFalse: boolean; on: ToggleFace; off: ToggleFace }>;
    themes: Record<string, TileTheme>;
    unknownTheme: TileTheme;
    neoPalette: Rgba[];
    patterns: Pattern[];
    patternLine: number;
    patternDot: number;
    tileColors: { named: Record<string, { fill: Rgba; foreground: Rgba }>; fallback: { fill: Rgba; foreground: Rgba } };
    glyphs: Record<string, string>;
    fallbackGlyph: string;
    emoji: Record<string, string>;
    fallbackEmoji: string;
    sizes: Record<
      'glyph' | 'emoji' | 'glow' | 'feedback' | 'spinner' | 'picture' | 'appIcon' | 'label' | 'labelGap' | 'lockSize' | 'lockGlyph' | 'lockInset' | 'liveGlyph' | 'liveValue' | 'pressedScale',
      number
    >;
    window: Record<'background' | 'surface' | 'raised' | 'text' | 'secondaryText' | 'accent' | 'onAccent' | 'danger' | 'caution' | 'divider', Rgba>;
    fontFamily: string;
    glyphContrast: number;
  };
  export default table;
}
