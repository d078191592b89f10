export interface UserInfo {
  sub: string;
  name: string | null;
  email: string | null;
  emailVerified: boolean | null;
  picture: string | null;
}

export interface TokenResponse {
  accessToken: string;
  idToken: string | null;
  refreshToken: string | null;
  expiresIn: number;
  tokenType: string;
  scope: string | null;
}

export interface AuthConfig {
  domain: string;
  clientId: string;
}
