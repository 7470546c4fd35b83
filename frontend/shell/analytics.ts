// The web-analytics beacon of a browser deployment. It is added only when
// the deployment's build sets the script address, its data attribute, the
// site token and the script's integrity hash; no build of this repository
// sets them, so the desktop host's page never loads an outside script.

export interface AnalyticsSettings {
  src?: string;
  attribute?: string;
  token?: string;
  integrity?: string;
}

const TOKEN = /^[0-9a-f]{32}$/;
const ATTRIBUTE = /^data-[a-z0-9-]+$/;
const INTEGRITY = /^sha(256|384|512)-[A-Za-z0-9+/]+={0,2}$/;

export function analyticsSettingsValid(settings: AnalyticsSettings): settings is Required<AnalyticsSettings> {
  const { src, attribute, token, integrity } = settings;
  if (!src || !attribute || !token || !integrity) return false;
  let url: URL;
  try {
    url = new URL(src);
  } catch {
    return false;
  }
  return url.protocol === 'https:' && ATTRIBUTE.test(attribute) && TOKEN.test(token) && INTEGRITY.test(integrity);
}

export function addAnalyticsBeacon(settings: AnalyticsSettings): HTMLScriptElement | null {
  if (!analyticsSettingsValid(settings)) return null;
  const script = document.createElement('script');
  script.defer = true;
  script.src = settings.src;
  script.integrity = settings.integrity;
  script.crossOrigin = 'anonymous';
  script.setAttribute(settings.attribute, JSON.stringify({ token: settings.token }));
  document.body.append(script);
  return script;
}
