// How the computer lists this page among its devices: "Browser · Android" and the like, from the
// user agent; the platform field keeps it apart from the app's phones.
export interface DeviceFields {
  name: string;
  platform: string;
  os?: string;
  model?: string;
}

export function deviceFields(userAgent: string): DeviceFields {
  const systems: [RegExp, string][] = [
    [/Android/i, 'Android'],
    [/iPhone|iPad|iPod/i, 'iOS'],
    [/CrOS/i, 'ChromeOS'],
    [/Windows/i, 'Windows'],
    [/Mac OS X|Macintosh/i, 'macOS'],
    [/Linux/i, 'Linux'],
  ];
  const system = systems.find(([pattern]) => pattern.test(userAgent))?.[1];
  return {
    name: system ? `Browser · ${system}` : 'Browser',
    platform: 'browser',
    ...(system ? { os: system } : {}),
  };
}
