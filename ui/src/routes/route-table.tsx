import { Outlet, type RouteObject } from "react-router";
import { routePatterns } from "@/lib/paths";
import { LoginPage } from "@/pages/login-page";
import { NotFoundPage } from "@/pages/not-found-page";
import {
  AccountPage,
  CreateKnowledgeItemPage,
  DashboardPage,
  EditKnowledgeItemPage,
  SettingsPage,
  ViewKnowledgeItemPage,
} from "@/pages/route-pages";
import { ProtectedRoute } from "./protected-route";

export const routeTable: RouteObject[] = [
  { path: routePatterns.login, element: <LoginPage /> },
  {
    element: <ProtectedRoute />,
    children: [
      {
        path: routePatterns.home,
        element: <Outlet />,
        children: [
          { index: true, element: <DashboardPage /> },
          {
            path: routePatterns.items,
            element: <Outlet />,
            children: [
              { path: routePatterns.itemList, element: <DashboardPage /> },
              { path: routePatterns.create, element: <CreateKnowledgeItemPage /> },
              { path: routePatterns.view, element: <ViewKnowledgeItemPage /> },
              { path: routePatterns.edit, element: <EditKnowledgeItemPage /> },
            ],
          },
        ],
      },
      { path: routePatterns.account, element: <AccountPage /> },
      { path: routePatterns.settings, element: <SettingsPage /> },
      { path: "*", element: <NotFoundPage /> },
    ],
  },
];
