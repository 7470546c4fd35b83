// The page's entry: defines everything, draws nothing until the document has
// been parsed and styled, then starts the page.
import './styles/base.css';
import './styles/layout.css';
import './styles/menus.css';
import './styles/dialogs.css';
import './styles/panels.css';
import { addAnalyticsBeacon } from './shell/analytics';
import { bootstrap } from './shell/bootstrap';
import { installPageFileAccess } from './shell/browser-files';
import { whenStyled } from './shell/when-styled';

installPageFileAccess();

document.addEventListener('DOMContentLoaded', () => {
  whenStyled(document, bootstrap);
});

addAnalyticsBeacon({
  src: import.meta.env.VITE_ANALYTICS_SRC,
  attribute: import.meta.env.VITE_ANALYTICS_ATTRIBUTE,
  token: import.meta.env.VITE_ANALYTICS_TOKEN,
  integrity: import.meta.env.VITE_ANALYTICS_INTEGRITY,
});
