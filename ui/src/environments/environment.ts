// Values that belong to the deployment rather than to the code. Change them here only.
export const environment = {
  // The maker's web site, opened by the promotional cards in the sidebar and in Settings.
  makerSiteUrl: 'https://corvana.app',
};
